#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace trellis
{

/** The combo box views' own properties beside their colours. */
namespace ComboBoxProperties
{
    inline const juce::Identifier options { "options" };
    inline const juce::Identifier onChange { "onChange" };
    inline const juce::Identifier value { "value" };
    inline const juce::Identifier noArrow { "no-arrow" };
}

/** A colour property of a combo box view and the framework colour it sets. */
struct ComboBoxColourProperty
{
    juce::Identifier name;
    int colourId;
};

/** The box's own colours, in the order the generic view applies them. */
const std::array<ComboBoxColourProperty, 6>& boxColourProperties();

/** The pop-up's colours, set on a look-and-feel. "highlight-color" is the highlighted
    row's background, "highlight-background-color" its text. */
const std::array<ComboBoxColourProperty, 3>& popupColourProperties();

} // namespace trellis
