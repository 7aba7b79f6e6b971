#include "editor/shell/AdvancedModeSwitch.h"

#include "editor/shell/ConfigSettings.h"

namespace tessaline
{

// The switch re-renders the script's tree, which may delete this view inside the handler.
AdvancedModeSwitch::AdvancedModeSwitch (juce::ValueTree& tree)
    : configState (&tree)
{
    clickListener.onMouseDown = [state = configState] (const juce::MouseEvent&)
    {
        ConfigSettings::toggle (*state, ConfigStateIds::isAdvanced());
    };
    addMouseListener (&clickListener, true);
}

AdvancedModeSwitch::~AdvancedModeSwitch()
{
    removeMouseListener (&clickListener);
}

} // namespace tessaline
