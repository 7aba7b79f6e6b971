/*
 * Draws the value views' control pictures, each on a canvas whose unit turns style-sheet lengths
 * from pixels as shown into picture pixels. Each function fixes its own pixel size and shown size,
 * picks colours and lengths by name from the style sheet, and returns the image. The knob
 * indicator is also averaged with its mirror image.
 */
#include "ControlPictures.h"

#include "ShownSizes.h"

namespace artwork
{

namespace
{
// Number of numbered steps on the transcoding gauge.
constexpr int gaugeSteps = 7;

/** The picture averaged with its mirror image: the rasteriser's edges are not exactly
    symmetric, and a knob's mark must not lean. */
juce::Image mirrorSymmetric (const juce::Image& picture)
{
    // Writes into a copy so that every read still sees the original pixels; averaging in place
    // would mix pixels that were already averaged.
    auto result = picture.createCopy();
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (result, juce::Image::BitmapData::writeOnly);
    const auto w = picture.getWidth();

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < w; ++x)
        {
            // Pixel x pairs with pixel w - 1 - x: in a row 5 wide, 0 pairs with 4 and 2 pairs with
            // itself, so the middle column keeps its colour.
            const auto a = source.getPixelColour (x, y), b = source.getPixelColour (w - 1 - x, y);
            target.setPixelColour (x, y, a.interpolatedWith (b, 0.5f));
        }

    return result;
}

juce::Path stadium (juce::Point<float> centre, float length, float thickness, float angle)
{
    juce::Path path;
    // A corner radius of half the thickness makes both ends full semicircles; the path is built
    // round the origin, so the rotation turns it about its own middle.
    path.addRoundedRectangle (-length / 2, -thickness / 2, length, thickness, thickness / 2);
    path.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    return path;
}
} // namespace

juce::Image drawKnobIndicator (const DrawingKit& kit, juce::Colour colour, int width)
{
    constexpr int height = 128;
    // unit is 128 over the knob's shown size, so one shown pixel of a style length becomes that
    // many picture pixels.
    Canvas canvas (width, height, (float) height / shown::knob);
    const auto radius = height / 2.0f;
    const auto thickness = kit.style.length ("boldLine") * canvas.unit;

    // The knob turns the picture about its centre: the mark stands on the rim, upright,
    // and leaves the middle to the value written over it.
    juce::Path mark;
    // The mark runs from 7 to 30 percent of the radius below the top edge: from 4.48 to 19.2
    // pixels at radius 64.
    mark.startNewSubPath (width / 2.0f, radius * 0.07f);
    mark.lineTo (width / 2.0f, radius * 0.3f);
    canvas.g.setColour (colour);
    canvas.g.strokePath (mark, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return mirrorSymmetric (canvas.image);
}

juce::Image drawLink (const DrawingKit& kit, bool joined)
{
    constexpr int size = 125;
    Canvas canvas (size, size, size / shown::link);
    const auto centre = juce::Point<float> (size, size) / 2.0f;
    // A negative eighth of a turn, with y pointing down in the image, tilts both links up to the
    // right.
    const auto angle = -juce::MathConstants<float>::pi / 4;
    const auto along = juce::Point<float> (std::cos (angle), std::sin (angle));
    const auto length = size * 0.46f;
    const auto thickness = size * 0.24f;
    const auto stroke = juce::PathStrokeType (kit.style.length ("line") * canvas.unit);

    // Joined, the two links overlap by their round ends; broken, they part and the gap
    // shows two short cuts.
    const auto offset = joined ? size * 0.15f : size * 0.23f;
    canvas.g.setColour (kit.style.colour (joined ? "text" : "unlit"));
    // At size 125 each link's centre sits 18.75 pixels from the middle when joined and 28.75 when
    // broken; each link is 57.5 long and 30 thick.
    canvas.g.strokePath (stadium (centre - along * offset, length, thickness, angle), stroke);
    canvas.g.strokePath (stadium (centre + along * offset, length, thickness, angle), stroke);

    if (! joined)
    {
        // across is along turned a quarter turn; each cut starts 15 pixels to one side of the
        // centre and runs 12.5 pixels further out.
        const auto across = juce::Point<float> (-along.y, along.x);

        for (auto side : { -1.0f, 1.0f })
        {
            const auto from = centre + across * (side * size * 0.12f);
            canvas.g.drawLine ({ from, from + across * (side * size * 0.1f) }, stroke.getStrokeThickness());
        }
    }

    return canvas.image;
}

juce::Image drawSliderHandle (const DrawingKit& kit)
{
    constexpr int width = 33, height = 49;
    Canvas canvas (width, height, height / shown::sliderHandle);
    const auto& style = kit.style;
    const auto body = juce::Rectangle<float> (0, 0, width, height).reduced (1.0f);
    const auto radius = style.length ("buttonRadius") * canvas.unit * 0.6f;

    canvas.g.setColour (style.colour ("displayRaised"));
    canvas.g.fillRoundedRectangle (body, radius);
    canvas.g.setColour (style.colour ("displayEdge"));
    canvas.g.drawRoundedRectangle (body.reduced (0.5f), radius, style.length ("hairline") * canvas.unit);

    // The middle line marks the value on the fader's scale; the grips only say "hold here".
    const auto line = style.length ("thinLine") * canvas.unit;
    const auto centreY = height / 2.0f;
    canvas.g.setColour (style.colour ("unlit"));

    // The grips sit 7 and 12 pixels above and below the middle, inset 6 pixels on each side; the
    // value line is twice as thick and inset only 3.
    for (auto dy : { -12.0f, -7.0f, 7.0f, 12.0f })
        canvas.g.fillRect (juce::Rectangle<float> (body.getX() + 6, centreY + dy - line / 2, body.getWidth() - 12, line));

    canvas.g.setColour (style.colour ("position"));
    canvas.g.fillRect (juce::Rectangle<float> (body.getX() + 3, centreY - line, body.getWidth() - 6, line * 2));
    return canvas.image;
}

juce::Image drawTranscodeGauge (const DrawingKit& kit, int order)
{
    constexpr int width = 464, height = 64;
    Canvas canvas (width, height, width / shown::transcodeGauge);
    const auto& style = kit.style;
    const auto gap = 4.0f * canvas.unit;
    const auto area = juce::Rectangle<float> (0, 0, width, height).reduced (2.0f, 10.0f);
    // The steps share the width left after six gaps: with unit u, each step is (460 - 24u) / 7
    // pixels wide.
    const auto stepWidth = (area.getWidth() - gap * (gaugeSteps - 1)) / gaugeSteps;
    const auto radius = style.length ("displayRadius") * canvas.unit;
    canvas.g.setFont (kit.font (style.length ("captionSize") * canvas.unit));

    for (int step = 1; step <= gaugeSteps; ++step)
    {
        const auto box = area.withX (area.getX() + (step - 1) * (stepWidth + gap)).withWidth (stepWidth);
        // An order of 3 lights steps 1 to 3; 0 lights none, and anything above 7 lights all of
        // them.
        const auto lit = step <= order;

        canvas.g.setColour (style.colour (lit ? "text" : "display"));
        canvas.g.fillRoundedRectangle (box, radius);

        if (! lit)
        {
            canvas.g.setColour (style.colour ("unlit"));
            canvas.g.drawRoundedRectangle (box.reduced (0.5f), radius, style.length ("hairline") * canvas.unit);
        }

        canvas.g.setColour (style.colour (lit ? "display" : "unlit"));
        canvas.g.drawText (juce::String (step), box, juce::Justification::centred);
    }

    return canvas.image;
}

juce::Image drawAttenuationHandle (const DrawingKit& kit, juce::Colour colour)
{
    constexpr int size = 16;
    Canvas canvas (size, size, size / shown::attenuationHandle);
    const auto disc = juce::Rectangle<float> (0, 0, size, size).reduced (1.0f);
    const auto rim = kit.style.length ("thinLine") * canvas.unit;

    canvas.g.setColour (colour);
    canvas.g.fillEllipse (disc);
    canvas.g.setColour (kit.style.colour ("text"));
    // The rim is stroked on an ellipse inset by half its width, so the whole stroke lies inside
    // the disc.
    canvas.g.drawEllipse (disc.reduced (rim / 2), rim);
    return canvas.image;
}

} // namespace artwork
