/*
 * Paints the pieces of a skin (chassis, panels, wells, the pan area's ground, knob, meter and
 * fader scales, mode buttons, connectors) into a Graphics given at construction, with the style
 * sheet's lengths used as they stand, in window pixels. colour() picks the chosen appearance,
 * while the display parts ask the style sheet by name alone. Most methods set their own colour and
 * font first, so they can be called in any order, later ones painting over earlier ones. tick and
 * scaleText draw with whatever colour and font the caller left set.
 */
#include "SkinParts.h"

namespace artwork
{

namespace
{
// A level meter's clip strip, at the top of its view, holds no level.
constexpr float meterClipStrip = 8.0f;
// The bottom of the meter scale: a level of db sits db / -48 of the way down the levels area, so
// -24 dB is halfway.
constexpr float meterFloorDb = -48.0f;

// The fader's handle is 15 % of the slider tall and its top runs from 0 to 87 % of it;
// the handle's middle marks the value.
constexpr float faderHandle = 0.15f, faderTravel = 0.87f;
// With these, a value's fraction is (db + 20) / 32: 0 dB gives 0.625, and its centre sits (0.375 ×
// 0.87 + 0.075) ≈ 0.401 of the slider's height from the top.
constexpr float faderMinDb = -20.0f, faderMaxDb = 12.0f;

// Extra kerning factor applied to every caption font.
constexpr float tracking = 0.08f;

// Angles are in radians, 0 pointing straight up and growing clockwise, as the knob scales expect.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}
} // namespace

// The Graphics and the kit are held by reference and must outlive every call.
SkinParts::SkinParts (juce::Graphics& graphics, const DrawingKit& kitToUse, Appearance appearanceToUse)
    : g (graphics), kit (kitToUse), style (kitToUse.style), appearance (appearanceToUse)
{
}

juce::Colour SkinParts::colour (const juce::String& name) const
{
    return style.colour (name, appearance);
}

juce::Font SkinParts::captionFont (float size) const
{
    return kit.font (size).withExtraKerningFactor (tracking);
}

void SkinParts::chassis()
{
    g.fillAll (colour ("chassis"));
}

void SkinParts::panel (juce::Rectangle<float> area)
{
    // The radius and the edge width are taken unscaled: the skin is drawn at window size.
    const auto radius = style.length ("panelRadius");
    g.setColour (colour ("panel"));
    g.fillRoundedRectangle (area, radius);
    g.setColour (colour ("panelEdge"));
    g.drawRoundedRectangle (area, radius, style.length ("hairline"));
}

void SkinParts::well (juce::Rectangle<float> area)
{
    const auto radius = style.length ("displayRadius");
    g.setColour (style.colour ("display"));
    g.fillRoundedRectangle (area, radius);
    g.setColour (style.colour ("displayEdge"));
    g.drawRoundedRectangle (area, radius, style.length ("hairline"));
}

void SkinParts::roundWell (juce::Rectangle<float> area)
{
    g.setColour (style.colour ("display"));
    g.fillEllipse (area);
    g.setColour (style.colour ("displayEdge"));
    g.drawEllipse (area, style.length ("hairline"));
}

void SkinParts::selectorWell (juce::Rectangle<float> selector)
{
    // The selectors draw no arrow of their own: the well carries it.
    const auto area = selector.expanded (2.0f, 1.0f);
    // The well is 2 px wider on each side and 1 px taller than the selector, leaving room for the
    // arrow.
    well (area);

    // A 7 × 4 chevron pointing down, its centre 9 px in from the well's right edge.
    const auto arrow = juce::Rectangle<float> (7.0f, 4.0f).withCentre ({ area.getRight() - 9.0f, area.getCentreY() });
    juce::Path chevron;
    chevron.startNewSubPath (arrow.getTopLeft());
    chevron.lineTo (arrow.getCentreX(), arrow.getBottom());
    chevron.lineTo (arrow.getTopRight());
    g.setColour (style.colour ("neutral"));
    g.strokePath (chevron, juce::PathStrokeType (style.length ("thinLine"), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SkinParts::panAreaGround (juce::Rectangle<float> area)
{
    // The top view's scene runs from -3 to 3 both ways, the front up; the speakers of a
    // layout stand on the circle of radius 1 about the listener.
    const auto unit = area.getWidth() / 6.0f;
    const auto centre = area.getCentre();
    const auto line = style.length ("hairline");

    g.setColour (colour ("ground"));
    g.fillRoundedRectangle (area, style.length ("displayRadius"));

    g.setColour (colour ("groundLine"));

    // Only the five inner lines each way; the area's own edge is drawn last.
    for (int i = 1; i < 6; ++i)
    {
        g.drawLine (area.getX() + unit * (float) i, area.getY(), area.getX() + unit * (float) i, area.getBottom(), line);
        g.drawLine (area.getX(), area.getY() + unit * (float) i, area.getRight(), area.getY() + unit * (float) i, line);
    }

    g.setColour (colour ("groundAccent"));

    // Rings of 1, 2 and 3 units; the third just touches the area's sides, and the first, where the
    // speakers stand, is drawn thicker.
    for (int radius = 1; radius <= 3; ++radius)
        g.drawEllipse (juce::Rectangle<float> (unit * 2.0f * (float) radius, unit * 2.0f * (float) radius).withCentre (centre),
                       radius == 1 ? style.length ("thinLine") : line);

    // The listener, facing the front.
    const auto head = juce::Rectangle<float> (9.0f, 9.0f).withCentre (centre);
    juce::Path nose;
    // The nose's tip is 4 px above the 9 px head, its base 1 px inside it; it stays in the ring's
    // accent colour.
    nose.addTriangle (centre.x - 3.0f, head.getY() + 1.0f, centre.x + 3.0f, head.getY() + 1.0f, centre.x, head.getY() - 4.0f);
    g.fillPath (nose);
    g.fillEllipse (head);

    g.setColour (colour ("captionDim"));
    g.setFont (captionFont (style.length ("smallCaptionSize")));
    g.drawText ("FRONT", area.withHeight (18.0f).translated (0.0f, 2.0f), juce::Justification::centred);

    // Drawn last so the rim lies over the grid lines that run to the edge.
    g.setColour (style.colour ("displayEdge"));
    g.drawRoundedRectangle (area, style.length ("displayRadius"), line);
}

void SkinParts::frame (juce::Rectangle<float> area)
{
    g.setColour (style.colour ("displayEdge"));
    // One pixel outside the area, so the frame surrounds what is shown in it rather than covering
    // its border.
    g.drawRoundedRectangle (area.expanded (1.0f), style.length ("displayRadius"), style.length ("thinLine"));
}

void SkinParts::grid (juce::Rectangle<float> area, const std::vector<float>& columns, const std::vector<float>& rows)
{
    g.setColour (style.colour ("displayEdge"));

    for (auto x : columns)
        g.drawVerticalLine (juce::roundToInt (area.getX() + area.getWidth() * x), area.getY(), area.getBottom());

    for (auto y : rows)
        g.drawHorizontalLine (juce::roundToInt (area.getY() + area.getHeight() * y), area.getX(), area.getRight());
}

void SkinParts::caption (const juce::String& text, juce::Rectangle<float> area, juce::Justification justification, Tone tone)
{
    g.setColour (colour (tone == Tone::normal ? "caption" : "captionDim"));
    g.setFont (captionFont (style.length ("captionSize")));
    g.drawText (text, area, justification);
}

void SkinParts::logo (juce::Rectangle<float> area)
{
    auto text = area;
    g.setColour (colour ("caption"));
    g.setFont (kit.font (style.length ("logoSize")).withExtraKerningFactor (0.12f));
    const auto mark = juce::String ("KLV");
    g.drawText (mark, text, juce::Justification::centredLeft);

    // Measured with the logo font still current, before the caption font replaces it.
    const auto markWidth = g.getCurrentFont().getStringWidthFloat (mark);
    text.removeFromLeft (markWidth + 10.0f);
    g.setColour (colour ("captionDim"));
    // A 16 px divider centred on the area, 5 px left of the subtitle's start, halfway through the
    // 10 px gap.
    g.fillRect (juce::Rectangle<float> (text.getX() - 5.0f, area.getCentreY() - 8.0f, style.length ("hairline"), 16.0f));
    g.setFont (captionFont (style.length ("smallCaptionSize")));
    g.drawText ("SPATIAL PANNER", text.translated (2.0f, 1.0f), juce::Justification::centredLeft);
}

void SkinParts::tick (juce::Point<float> centre, float angle, float from, float to)
{
    // A radial stroke from radius from out to radius to along angle, in the caller's colour.
    g.drawLine ({ onCircle (centre, from, angle), onCircle (centre, to, angle) }, style.length ("hairline"));
}

void SkinParts::scaleText (const juce::String& text, juce::Point<float> centre, float radius, float angle)
{
    // The text keeps the same gap from the tick whichever side of the knob it is on.
    const auto width = g.getCurrentFont().getStringWidthFloat (text), height = g.getCurrentFont().getHeight();
    // How far the text box reaches along the radius: at the top (0) half its height, at the side
    // (π/2) half its width, so a 20 × 8 label at 3 o'clock is centred 10 px out and starts right
    // at the given radius.
    const auto reach = std::abs (std::sin (angle)) * width / 2.0f + std::abs (std::cos (angle)) * height / 2.0f;
    g.drawText (text, juce::Rectangle<float> (width + 2.0f, height).withCentre (onCircle (centre, radius + reach, angle)), juce::Justification::centred);
}

void SkinParts::knobBody (juce::Rectangle<float> box, float start, float end, const std::vector<ScaleMark>& marks)
{
    const auto centre = box.getCentre();
    const auto radius = juce::jmin (box.getWidth(), box.getHeight()) / 2.0f;
    const auto startAngle = juce::degreesToRadians (start);
    // Degrees clockwise from the top; when end is not past start the scale wraps, so 225 to 135
    // spans 360 − 90 = 270 degrees, and equal ends span a full turn.
    const auto span = start < end ? juce::degreesToRadians (end - start) : juce::MathConstants<float>::twoPi - juce::degreesToRadians (start - end);
    // A tolerance, as the span is a float computed through a degree-to-radian conversion.
    const auto fullTurn = span >= juce::MathConstants<float>::twoPi - 0.001f;

    // Minor ticks every 15 degrees of a full turn, or in ten steps over a part of one.
    const auto steps = fullTurn ? 24 : 10;
    g.setColour (colour ("captionDim").withMultipliedAlpha (0.7f));

    // steps + 1 ticks, so on a full turn the first and last fall on the same spot.
    for (int step = 0; step <= steps; ++step)
        tick (centre, startAngle + span * (float) step / (float) steps, radius + 3.0f, radius + 5.5f);

    g.setFont (captionFont (style.length ("smallCaptionSize")));

    for (const auto& mark : marks)
    {
        // mark.value is a fraction of the span, 0 at start and 1 at end.
        const auto angle = startAngle + span * mark.value;
        g.setColour (colour ("caption"));
        tick (centre, angle, radius + 3.0f, radius + 7.0f);
        g.setColour (colour ("captionDim"));
        scaleText (mark.text, centre, radius + 9.0f, angle);
    }

    // The body is painted after the scale; the ticks start 3 px beyond its radius, so it covers
    // none of them.
    g.setColour (style.colour ("display"));
    g.fillEllipse (box.withSizeKeepingCentre (radius * 2.0f, radius * 2.0f));
    g.setColour (style.colour ("displayEdge"));
    // One pixel smaller so the hairline stays on the filled disc.
    g.drawEllipse (box.withSizeKeepingCentre (radius * 2.0f - 1.0f, radius * 2.0f - 1.0f), style.length ("hairline"));
}

void SkinParts::meter (juce::Rectangle<float> box, bool scaleOnLeft)
{
    well (box.expanded (3.0f));

    // The clip strip at the top is excluded, so 0 dB sits 8 px below the box's top.
    const auto levels = box.withTrimmedTop (meterClipStrip);
    const auto edge = scaleOnLeft ? box.getX() - 4.0f : box.getRight() + 4.0f;
    const auto outwards = scaleOnLeft ? -1.0f : 1.0f;
    g.setFont (captionFont (style.length ("smallCaptionSize")));

    // Nine ticks, 0 to -48 dB every 6 dB; the multiples of 12 (0, -12, ... -48) are major and
    // labelled, since -6 % 12 is -6 but -12 % 12 is 0.
    for (int db = 0; db >= (int) meterFloorDb; db -= 6)
    {
        const auto y = levels.getY() + levels.getHeight() * (float) db / meterFloorDb;
        const auto major = db % 12 == 0;
        g.setColour (colour (major ? "caption" : "captionDim"));
        g.drawLine (edge, y, edge + outwards * (major ? 5.0f : 3.0f), y, style.length ("hairline"));

        if (major)
        {
            const auto label = juce::Rectangle<float> (20.0f, 10.0f).withY (y - 5.0f);
            // 20 × 10 labels, 7 px beyond the scale's edge on the outward side, aligned towards
            // the meter.
            g.drawText (juce::String (db), scaleOnLeft ? label.withRightX (edge - 7.0f) : label.withX (edge + 7.0f),
                        scaleOnLeft ? juce::Justification::centredRight : juce::Justification::centredLeft);
        }
    }
}

void SkinParts::fader (juce::Rectangle<float> box)
{
    const auto valueY = [box] (float db)
    {
        const auto n = (db - faderMinDb) / (faderMaxDb - faderMinDb);
        return box.getY() + box.getHeight() * ((1.0f - n) * faderTravel + faderHandle / 2.0f);
    };

    const auto top = valueY (faderMaxDb), bottom = valueY (faderMinDb);
    // A 5 px track spanning the +12 and -20 dB positions, 5 px past each end.
    well (juce::Rectangle<float> (5.0f, bottom - top + 10.0f).withCentre ({ box.getCentreX(), (top + bottom) / 2.0f }));

    const auto edge = box.getX() - 2.0f;
    g.setFont (captionFont (style.length ("smallCaptionSize")));

    for (auto db : { 12, 6, 0, -6, -12, -20 })
    {
        const auto y = valueY ((float) db);
        g.setColour (colour (db == 0 ? "caption" : "captionDim"));
        g.drawLine (edge, y, edge - (db == 0 ? 6.0f : 4.0f), y, style.length ("hairline"));
        // Positive values get a plus sign; labels end 8 px left of the edge, the scale always on
        // the fader's left.
        g.drawText (db > 0 ? "+" + juce::String (db) : juce::String (db), juce::Rectangle<float> (22.0f, 10.0f).withY (y - 5.0f).withRightX (edge - 8.0f),
                    juce::Justification::centredRight);
    }
}

void SkinParts::modeButton (juce::Rectangle<float> box, const juce::String& text, bool on)
{
    const auto radius = style.length ("buttonRadius");
    g.setColour (style.colour (on ? "displayRaised" : "display"));
    g.fillRoundedRectangle (box, radius);
    g.setColour (style.colour ("displayEdge"));
    g.drawRoundedRectangle (box, radius, style.length ("hairline"));

    // The indicator light sits 10 px in from the left; the caption starts 19 px in, clear of it.
    const auto light = juce::Point<float> (box.getX() + 10.0f, box.getCentreY());

    if (on)
    {
        // An 11 px halo behind the 6 px lit dot, only when on.
        g.setColour (style.colour ("text").withAlpha (0.25f));
        g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre (light));
    }

    g.setColour (style.colour (on ? "text" : "unlit"));
    g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (light));

    g.setColour (style.colour (on ? "text" : "neutral"));
    g.setFont (captionFont (style.length ("smallCaptionSize")));
    g.drawText (text, box.withTrimmedLeft (19.0f), juce::Justification::centredLeft);
}

void SkinParts::connector (juce::Point<float> from, juce::Point<float> to)
{
    // A thin line in the panel edge colour joining two points.
    g.setColour (colour ("panelEdge"));
    g.drawLine ({ from, to }, style.length ("thinLine"));
}

} // namespace artwork
