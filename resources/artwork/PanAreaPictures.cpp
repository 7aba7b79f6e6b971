#include "PanAreaPictures.h"

#include "GeodesicSphere.h"
#include "ShownSizes.h"

#include <array>

namespace artwork
{

namespace
{
// The source icons and the handle keep this margin clear: as atlas cells, they are
// sampled with linear filtering.
constexpr float iconMargin = 3.0f;

juce::Rectangle<float> boundsOf (const juce::Image& image)
{
    return image.getBounds().toFloat();
}

/** The loudspeaker glyph seen from above, its mouth towards the bottom edge, which the
    pan area turns towards the listener. */
juce::Path speakerGlyph (juce::Rectangle<float> box)
{
    const auto point = [box] (float x, float y) { return box.getRelativePoint (x, y); };
    return closedOutline (std::array<juce::Point<float>, 6> { point (0.34f, 0.12f), point (0.66f, 0.12f), point (0.66f, 0.42f),
                                                              point (0.9f, 0.86f), point (0.1f, 0.86f), point (0.34f, 0.42f) });
}

/** A sector of an annulus about the front, in model units, as seen from above with
    the front up; angles run clockwise from the front. */
juce::Path annulusSector (float inner, float outer, float fromDegrees, float toDegrees)
{
    const auto from = juce::degreesToRadians (fromDegrees), to = juce::degreesToRadians (toDegrees);
    juce::Path sector;
    sector.addCentredArc (0, 0, outer, outer, 0, from, to, true);
    sector.addCentredArc (0, 0, inner, inner, 0, to, from, false);
    sector.closeSubPath();
    return sector;
}

juce::Path annulus (float inner, float outer)
{
    juce::Path ring;
    ring.addEllipse (-outer, -outer, outer * 2, outer * 2);
    ring.addEllipse (-inner, -inner, inner * 2, inner * 2);
    ring.setUsingNonZeroWinding (false);
    return ring;
}
} // namespace

juce::Image drawGroupHandle (const DrawingKit& kit, int size)
{
    Canvas canvas (size, size, size / shown::groupHandle);
    const auto& style = kit.style;
    const auto rim = style.length ("line") * canvas.unit;
    const auto disc = boundsOf (canvas.image).reduced (iconMargin * size / iconSize + rim / 2);

    canvas.g.setColour (style.colour ("display"));
    canvas.g.fillEllipse (disc);
    canvas.g.setColour (style.colour ("position"));
    canvas.g.drawEllipse (disc, rim);
    canvas.g.setColour (style.colour ("text"));
    canvas.g.fillEllipse (juce::Rectangle<float> (disc.getWidth() * 0.24f, disc.getHeight() * 0.24f).withCentre (disc.getCentre()));
    return canvas.image;
}

juce::Image drawChannelSource (const DrawingKit& kit, const juce::String& label)
{
    Canvas canvas (iconSize, iconSize, iconSize / shown::source);
    const auto& style = kit.style;
    const auto rim = style.length ("line") * canvas.unit;
    const auto disc = boundsOf (canvas.image).reduced (iconMargin + rim / 2);

    canvas.g.setColour (style.colour ("display"));
    canvas.g.fillEllipse (disc);
    canvas.g.setColour (style.colour ("source"));
    canvas.g.drawEllipse (disc, rim);
    canvas.g.setColour (style.colour ("text"));
    canvas.g.setFont (kit.font (style.length ("captionSize") * canvas.unit));
    canvas.g.drawFittedText (label, disc.reduced (rim * 1.5f).toNearestInt(), juce::Justification::centred, 1, 0.75f);
    return canvas.image;
}

juce::Image drawHeadphone (const DrawingKit& kit, int size, bool withHead)
{
    Canvas canvas (size, size, size / shown::headphone);
    const auto& style = kit.style;
    const auto line = style.length ("line") * canvas.unit;
    const auto box = boundsOf (canvas.image).reduced (iconMargin * size / iconSize + line);
    const auto w = box.getWidth(), h = box.getHeight();

    if (withHead)
    {
        canvas.g.setColour (style.colour ("displayRaised"));
        canvas.g.fillEllipse (box.getX() + w * 0.22f, box.getY() + h * 0.14f, w * 0.56f, h * 0.7f);
    }

    juce::Path band;
    band.addCentredArc (box.getCentreX(), box.getY() + h * 0.52f, w * 0.4f, h * 0.42f, 0,
                        -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
    canvas.g.setColour (style.colour ("neutral"));
    canvas.g.strokePath (band, juce::PathStrokeType (line * 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (auto x : { box.getX(), box.getRight() - w * 0.2f })
    {
        const auto cup = juce::Rectangle<float> (x, box.getY() + h * 0.46f, w * 0.2f, h * 0.4f);
        canvas.g.setColour (style.colour ("display"));
        canvas.g.fillRoundedRectangle (cup, w * 0.06f);
        canvas.g.setColour (style.colour ("neutral"));
        canvas.g.drawRoundedRectangle (cup, w * 0.06f, line);
    }

    return canvas.image;
}

juce::Image drawTopViewSpeaker (const DrawingKit& kit, SpeakerHeight height)
{
    Canvas canvas (iconSize, iconSize, iconSize / shown::speaker);
    const auto& style = kit.style;
    const auto line = style.length ("thinLine") * canvas.unit;

    // Seen from above, a speaker above the listener is nearer and drawn larger and
    // solid; one below is farther, smaller and drawn in a broken line. The speakers of
    // a layout stand close together in the pan area, so the glyph leaves room around it.
    const auto scale = height == SpeakerHeight::upper ? 0.8f : height == SpeakerHeight::middle ? 0.68f : 0.58f;
    const auto glyph = speakerGlyph (boundsOf (canvas.image).reduced (line).withSizeKeepingCentre (iconSize * scale, iconSize * scale));

    canvas.g.setColour (height == SpeakerHeight::upper ? style.colour ("neutralLight") : style.colour ("neutral").withAlpha (0.35f));
    canvas.g.fillPath (glyph);
    canvas.g.setColour (style.colour ("neutral"));
    const juce::PathStrokeType stroke (line, juce::PathStrokeType::mitered);

    if (height == SpeakerHeight::lower)
    {
        juce::Path dashed;
        const float dashes[] = { line * 2.0f, line * 1.5f };
        stroke.createDashedStroke (dashed, glyph, dashes, 2);
        canvas.g.fillPath (dashed);
    }
    else
    {
        canvas.g.strokePath (glyph, stroke);
    }

    return canvas.image;
}

juce::Image drawSpeakerSeenFromBelow (const DrawingKit& kit)
{
    Canvas canvas (iconSize, iconSize, iconSize / shown::speaker);
    const auto& style = kit.style;
    const auto line = style.length ("line") * canvas.unit;
    const auto box = boundsOf (canvas.image).reduced (line * 2);

    canvas.g.setColour (style.colour ("neutral").withAlpha (0.35f));
    canvas.g.fillEllipse (box);
    canvas.g.setColour (style.colour ("neutral"));

    for (auto fraction : { 1.0f, 0.62f })
        canvas.g.drawEllipse (box.withSizeKeepingCentre (box.getWidth() * fraction, box.getHeight() * fraction), line);

    canvas.g.fillEllipse (box.withSizeKeepingCentre (box.getWidth() * 0.24f, box.getHeight() * 0.24f));
    return canvas.image;
}

juce::Image drawAmbisonicTopView (const DrawingKit& kit)
{
    constexpr int size = 512;
    Canvas canvas (size, size, size / shown::ambisonic);
    const auto& style = kit.style;

    // The marker's pieces in model units, seen from above: the wire sphere of radius 1.4
    // just fills the picture.
    const auto pixelsPerUnit = (size / 2.0f - 2.0f * canvas.unit) / GeodesicSphere::radius;
    const auto toImage = juce::AffineTransform::scale (pixelsPerUnit).translated (size / 2.0f, size / 2.0f);

    const std::array<juce::Path, 7> pieces { annulusSector (0.351f, 0.642f, -44.1f, 44.1f),
                                             annulus (0.692f, 0.833f),
                                             annulusSector (0.339f, 1.284f, 44.1f, 45.9f),
                                             annulusSector (0.339f, 1.284f, -45.9f, -44.1f),
                                             annulusSector (1.154f, 1.284f, -44.7f, 44.7f),
                                             annulusSector (0.963f, 1.154f, -30.0f, 30.0f),
                                             annulus (0.201f, 0.261f) };
    const auto colour = style.colour ("marker");
    const auto line = style.length ("hairline") * canvas.unit;

    // The far half of the sphere shows through, fainter than the near half.
    for (auto nearHalf : { false, true })
    {
        juce::Path wires;

        for (const auto& [a, b] : GeodesicSphere().edges())
            if ((a.y + b.y > 0) == nearHalf)
                wires.addLineSegment ({ a.x, a.z, b.x, b.z }, 0.0f);

        canvas.g.setColour (colour.withAlpha (nearHalf ? 0.75f : 0.3f));
        canvas.g.strokePath (wires, juce::PathStrokeType (line), toImage);
    }

    // Overlapping pieces must not darken each other: they are laid down opaque, then
    // the whole marker at the renderer's alpha.
    canvas.g.beginTransparencyLayer (0.8f);
    canvas.g.setColour (colour);

    for (const auto& piece : pieces)
        canvas.g.fillPath (piece, toImage);

    canvas.g.endTransparencyLayer();
    canvas.g.setColour (colour.darker (0.8f).withAlpha (0.6f));

    for (const auto& piece : pieces)
        canvas.g.strokePath (piece, juce::PathStrokeType (line), toImage);

    return canvas.image;
}

} // namespace artwork
