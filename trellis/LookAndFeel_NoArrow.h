#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trellis
{

/** Draws a combo box as a plain outlined box without the drop-down arrow; square inside
    property panels, slightly rounded elsewhere. */
class LookAndFeel_NoArrow : public juce::LookAndFeel_V4
{
public:
    LookAndFeel_NoArrow() = default;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_NoArrow)
};

} // namespace trellis
