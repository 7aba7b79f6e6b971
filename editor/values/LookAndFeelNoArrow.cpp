/*
 * Fits combo box text beside the drop-down mark and shrinks the font when the text is too wide.
 */
#include "editor/values/LookAndFeelNoArrow.h"

namespace tessaline
{

void LookAndFeelNoArrow::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Example: a 120 by 24 box keeps 12 pixels for the mark, which gives the label 107 by 22 at
    // 1,1.
    const auto markWidth = juce::roundToInt ((float) box.getHeight() * markRoom);
    label.setBounds (1, 1, juce::jmax (0, box.getWidth() - 1 - markWidth), juce::jmax (0, box.getHeight() - 2));
    label.setFont (getComboBoxFont (box));
}

juce::Font LookAndFeelNoArrow::getLabelFont (juce::Label& label)
{
    const auto font = label.getFont();

    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr)
        return font;

    // The box's text changes without a new layout, so the fit is made at each paint.
    const auto room = (float) getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).getWidth();
    const auto needed = font.getStringWidthFloat (label.getText());

    if (needed <= room || needed <= 0.0f)
        return font;

    // Example: 80 pixels of room for 100 needed scales the height by 0.8; for 200 needed, the 0.4
    // is raised to the 0.55 floor.
    return font.withHeight (font.getHeight() * juce::jmax (smallestShrink, room / needed));
}

} // namespace tessaline
