/*
 * Toggles the dark setting on each press inside a child area that resized keeps covering the whole
 * view.
 */
#include "editor/shell/DarkModeSwitch.h"

#include "editor/shell/ConfigSettings.h"

namespace tessaline
{

DarkModeSwitch::DarkModeSwitch (juce::ValueTree& tree)
    : configState (&tree)
{
    addAndMakeVisible (clickArea);
    // The lambda captures the tree pointer rather than this, because the toggle's listeners may
    // delete this view.
    clickListener.onMouseDown = [state = configState] (const juce::MouseEvent&)
    {
        ConfigSettings::toggle (*state, ConfigStateIds::isDark());
    };
    clickArea.addMouseListener (&clickListener, true);
}

DarkModeSwitch::~DarkModeSwitch()
{
    clickArea.removeMouseListener (&clickListener);
}

void DarkModeSwitch::resized()
{
    clickArea.setSize (getWidth(), getHeight());
    View::resized();
}

} // namespace tessaline
