/*
 * Draws a combo box as a filled box with a one-pixel outline and no arrow, ignoring the button
 * arguments.
 */
#include "trellis/LookAndFeel_NoArrow.h"

namespace trellis
{

void LookAndFeel_NoArrow::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                        int, int, int, int, juce::ComboBox& box)
{
    // Square corners when the box sits inside a ChoicePropertyComponent, 3-pixel rounding
    // everywhere else.
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, cornerSize);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // The half-pixel inset puts the 1-pixel stroke on whole pixels; jmax keeps the size from going
    // negative for boxes under 1 pixel.
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f,
                            juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f),
                            cornerSize, 1.0f);
}

} // namespace trellis
