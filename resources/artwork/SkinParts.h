#pragma once

#include "DrawingKit.h"

#include <vector>

namespace artwork
{

/** The pieces a skin is built of, drawn in the window's design pixels in one appearance:
    panels, the dark wells the displays sit in, captions, knob bodies with their scales,
    meter and fader scales, and the mode switches' buttons. */
class SkinParts
{
public:
    SkinParts (juce::Graphics& g, const DrawingKit& kit, Appearance appearance);

    void chassis();
    void panel (juce::Rectangle<float> area);
    void well (juce::Rectangle<float> area);
    void roundWell (juce::Rectangle<float> area);
    void selectorWell (juce::Rectangle<float> selector);
    void panAreaGround (juce::Rectangle<float> area);
    void frame (juce::Rectangle<float> area);

    /** Lines across a display at fractions of its width and of its height. */
    void grid (juce::Rectangle<float> area, const std::vector<float>& columns, const std::vector<float>& rows);

    enum class Tone
    {
        normal,
        dim
    };

    void caption (const juce::String& text, juce::Rectangle<float> area, juce::Justification justification, Tone tone = Tone::normal);
    void logo (juce::Rectangle<float> area);

    /** A mark of a knob's scale: where it lies from the value 0 to 1, and what it says. */
    struct ScaleMark
    {
        float value;
        juce::String text;
    };

    /** The knob's face and the scale around it, turning from `start` to `end` degrees the
        way the knob view does (an end not above the start goes on round the circle). */
    void knobBody (juce::Rectangle<float> box, float start, float end, const std::vector<ScaleMark>& marks);

    /** A level meter's slot and its dB scale, on its left or right side. */
    void meter (juce::Rectangle<float> box, bool scaleOnLeft);

    /** The master-gain fader's slot, with its dB scale on the left. */
    void fader (juce::Rectangle<float> box);

    /** A mode switch: a button with a light that is on or off. */
    void modeButton (juce::Rectangle<float> box, const juce::String& text, bool on);

    void connector (juce::Point<float> from, juce::Point<float> to);

private:
    juce::Colour colour (const juce::String& name) const;
    juce::Font captionFont (float size) const;
    void tick (juce::Point<float> centre, float angle, float from, float to);
    void scaleText (const juce::String& text, juce::Point<float> centre, float radius, float angle);

    juce::Graphics& g;
    const DrawingKit& kit;
    const StyleSheet& style;
    const Appearance appearance;
};

} // namespace artwork
