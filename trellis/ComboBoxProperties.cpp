/*
 * Holds the two tables that map a combo box view's colour property names to framework colour ids:
 * six for the box itself and three for its pop-up menu. Each table is built on the first call and
 * returned by reference.
 */
#include "trellis/ComboBoxProperties.h"

namespace trellis
{

// Function-local statics: they exist before any reader, whatever the order of initialisation.
const std::array<ComboBoxColourProperty, 6>& boxColourProperties()
{
    static const std::array<ComboBoxColourProperty, 6> properties {{
        { "background-color", juce::ComboBox::backgroundColourId },
        { "color", juce::ComboBox::textColourId },
        { "arrow-color", juce::ComboBox::arrowColourId },
        { "button-color", juce::ComboBox::buttonColourId },
        { "focused-outline-color", juce::ComboBox::focusedOutlineColourId },
        { "outline-color", juce::ComboBox::outlineColourId },
    }};
    // The reference stays valid for the rest of the program, so callers may keep it.
    return properties;
}

const std::array<ComboBoxColourProperty, 3>& popupColourProperties()
{
    static const std::array<ComboBoxColourProperty, 3> properties {{
        { "popup-color", juce::PopupMenu::backgroundColourId },
        { "highlight-color", juce::PopupMenu::highlightedBackgroundColourId },
        { "highlight-background-color", juce::PopupMenu::highlightedTextColourId },
    }};
    return properties;
}

} // namespace trellis
