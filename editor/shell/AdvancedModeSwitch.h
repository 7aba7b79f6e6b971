#pragma once

#include "editor/input/CustomizableMouseListener.h"
#include "trellis/View.h"

namespace tessaline
{

/** An invisible click area over the background that switches the basic and advanced sizes. */
class AdvancedModeSwitch : public trellis::View
{
public:
    explicit AdvancedModeSwitch (juce::ValueTree& configState);
    ~AdvancedModeSwitch() override;

private:
    CustomizableMouseListener clickListener;
    juce::ValueTree* configState;

    JUCE_DECLARE_NON_COPYABLE (AdvancedModeSwitch)
};

} // namespace tessaline
