#pragma once

#include "editor/input/CustomizableMouseListener.h"
#include "trellis/View.h"

namespace tessaline
{

/** An invisible click area over the background that switches the light and dark appearance. */
class DarkModeSwitch : public trellis::View
{
public:
    explicit DarkModeSwitch (juce::ValueTree& configState);
    ~DarkModeSwitch() override;

    void resized() override;

private:
    CustomizableMouseListener clickListener;
    juce::Component clickArea;
    juce::ValueTree* configState;

    JUCE_DECLARE_NON_COPYABLE (DarkModeSwitch)
};

} // namespace tessaline
