#pragma once

#include "trellis/LookAndFeel_NoArrow.h"

namespace tessaline
{

/** The selectors' look: the box drawn as the generic combo box view draws it, without the
    arrow, and the text fitted into the box beside the drop-down mark that the skin draws at
    its right end. A name too long for the box is set smaller, down to a floor, before the
    framework squeezes it and, last, shortens it. */
class LookAndFeelNoArrow : public trellis::LookAndFeel_NoArrow
{
public:
    LookAndFeelNoArrow() = default;

    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

    /** The room the skin's drop-down mark takes at the right end of a box, in box heights. */
    static constexpr float markRoom = 0.5f;

    /** The smallest a name is set, as a share of the framework's size for the box: in the
        window at its design size, about the size of the skin's smallest captions. */
    static constexpr float smallestShrink = 0.55f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelNoArrow)
};

} // namespace tessaline
