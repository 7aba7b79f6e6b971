#include "AtlasPictures.h"

#include "PanAreaPictures.h"
#include "ShownSizes.h"
#include "editor/scene/AtlasCells.h"
#include "editor/scene/SceneProjection.h"

#include <algorithm>
#include <set>

namespace artwork
{

namespace
{
using tessaline::AtlasCell;
using Vector = juce::Vector3D<float>;

constexpr int atlasSize = iconSize * tessaline::atlasCells::cellsPerSide;

// Every cell keeps a transparent border at least this wide: the atlases are sampled
// with linear filtering, which would otherwise bleed a neighbour in.
constexpr float gutter = 3.0f;

juce::Rectangle<int> cellBounds (AtlasCell cell)
{
    return { cell.column * iconSize, atlasSize - (cell.row + 1) * iconSize, iconSize, iconSize };
}

/** Draws each cell once, however many speaker kinds share it. */
class Atlas
{
public:
    Atlas() : canvas (atlasSize, atlasSize, iconSize / shown::sprite) {}

    void place (AtlasCell cell, const juce::Image& picture)
    {
        if (drawn.insert ({ cell.column, cell.row }).second)
            canvas.g.drawImageAt (picture, cellBounds (cell).getX(), cellBounds (cell).getY());
    }

    template <typename Draw>
    void draw (AtlasCell cell, Draw&& drawInto)
    {
        if (! drawn.insert ({ cell.column, cell.row }).second)
            return;

        juce::Graphics::ScopedSaveState state (canvas.g);
        const auto bounds = cellBounds (cell);
        canvas.g.reduceClipRegion (bounds.reduced ((int) gutter));
        drawInto (canvas.g, bounds.toFloat().reduced (gutter), canvas.unit);
    }

    juce::Image image() const { return canvas.image; }

private:
    Canvas canvas;
    std::set<std::pair<int, int>> drawn;
};

/** Every speaker kind with a picture, in the order of their ids: where kinds share a
    cell, the first one draws it. */
template <typename Visit>
void forEachSpeakerKind (Visit&& visit)
{
    const auto& speakers = tessaline::speakerTable();

    for (tessaline::SpeakerId kind = 0; kind < (int) speakers.size(); ++kind)
        if (tessaline::tableAt (speakers, kind).isLfe == 0)
            visit (kind, tessaline::tableAt (speakers, kind));
}

void drawGlowRing (const DrawingKit& kit, juce::Graphics& g, juce::Rectangle<float> box)
{
    // The renderer adds this cell, doubled, to every source's own picture: a soft halo
    // peaking just outside the disc's rim.
    const auto colour = kit.style.colour ("source");
    juce::ColourGradient glow (colour.withAlpha (0.0f), box.getCentre(), colour.withAlpha (0.0f), { box.getCentreX(), box.getY() }, true);
    glow.addColour (0.72, colour.withAlpha (0.0f));
    glow.addColour (0.9, colour.withAlpha (0.3f));
    g.setGradientFill (glow);
    g.fillEllipse (box);
}

void drawShadow (const DrawingKit& kit, juce::Graphics& g, juce::Rectangle<float> box)
{
    // The renderer stands this cell upright on the floor under each source: a flat,
    // soft ellipse, dark enough everywhere it shows to survive the alpha cut at 0.2.
    const auto ellipse = box.withSizeKeepingCentre (box.getWidth(), box.getHeight() * 0.34f);
    const auto colour = kit.style.colour ("shadow");
    juce::ColourGradient soft (colour.withAlpha (0.6f), ellipse.getCentre(), colour.withAlpha (0.2f), { ellipse.getRight(), ellipse.getCentreY() }, true);
    g.setGradientFill (soft);
    g.addTransform (juce::AffineTransform::scale (1.0f, 0.34f, ellipse.getCentreX(), ellipse.getCentreY()));
    g.fillEllipse (ellipse.withSizeKeepingCentre (ellipse.getWidth(), ellipse.getWidth()));
}

/** A loudspeaker cabinet turned to face the listener from its direction, as the 3-D
    view's camera (behind and a little below the scene's middle) sees it. */
class SpeakerSprite
{
public:
    SpeakerSprite (const DrawingKit& kitToUse, juce::Vector3D<double> direction)
        : kit (kitToUse)
    {
        // Cabinets stand upright and turn only about the vertical towards the listener,
        // which keeps the scene calm; a speaker straight above or below faces it.
        const Vector d { (float) direction.x, (float) direction.y, (float) direction.z };
        const auto worldUp = Vector (0, 0, 1);
        const auto level = Vector (-d.x, -d.y, 0);

        if (level.length() > 0.01f)
        {
            forward = level.normalised();
            up = worldUp;
        }
        else
        {
            forward = d.lengthIsBelowEpsilon() ? Vector (0, -1, 0) : Vector (0, 0, -d.z).normalised();
            up = forward.z != 0 ? Vector (0, 1, 0) : worldUp;
        }

        right = forward ^ up;

        const auto position = d * (float) tessaline::SceneProjection::speakerRadius;
        look = (position - camera).normalised();
        screenRight = (look ^ worldUp).normalised();
        screenUp = screenRight ^ look;
    }

    void draw (juce::Graphics& g, juce::Rectangle<float> box, float unit) const
    {
        const auto scale = box.getWidth() / extent;
        const auto toBox = [&] (Vector p) { return box.getCentre() + juce::Point<float> (p * screenRight, -(p * screenUp)) * scale; };
        const auto line = kit.style.length ("hairline") * unit;

        for (const auto& face : faces())
        {
            if (face.normal * look >= 0)
                continue;

            std::array<juce::Point<float>, 4> corners;
            std::transform (face.corners.begin(), face.corners.end(), corners.begin(), toBox);
            const auto outline = closedOutline (corners);
            const auto lit = 0.7f + 0.45f * juce::jmax (0.0f, face.normal * light);
            g.setColour (kit.style.colour ("neutral").withMultipliedBrightness (lit));
            g.fillPath (outline);
            g.setColour (kit.style.colour ("displayEdge"));
            g.strokePath (outline, juce::PathStrokeType (line));

            if (face.normal * forward > 0.99f)
                drawDrivers (g, toBox, line);
        }
    }

private:
    struct Face
    {
        Vector normal;
        std::array<Vector, 4> corners;
    };

    static constexpr float width = 0.62f, height = 0.9f, depth = 0.5f;
    static constexpr float extent = 1.2f;           // a little more than the cabinet's diagonal
    const Vector camera { 0.0f, -8.5f, 0.0f };
    const Vector light = Vector (-0.3f, -0.6f, 0.75f).normalised();

    std::array<Face, 6> faces() const
    {
        const auto corner = [&] (float r, float u, float f) { return right * (r * width / 2) + up * (u * height / 2) + forward * (f * depth / 2); };

        return { {
            { forward, { corner (-1, 1, 1), corner (1, 1, 1), corner (1, -1, 1), corner (-1, -1, 1) } },
            { -forward, { corner (-1, 1, -1), corner (1, 1, -1), corner (1, -1, -1), corner (-1, -1, -1) } },
            { right, { corner (1, 1, 1), corner (1, 1, -1), corner (1, -1, -1), corner (1, -1, 1) } },
            { -right, { corner (-1, 1, 1), corner (-1, 1, -1), corner (-1, -1, -1), corner (-1, -1, 1) } },
            { up, { corner (-1, 1, 1), corner (1, 1, 1), corner (1, 1, -1), corner (-1, 1, -1) } },
            { -up, { corner (-1, -1, 1), corner (1, -1, 1), corner (1, -1, -1), corner (-1, -1, -1) } },
        } };
    }

    template <typename ToBox>
    void drawDrivers (juce::Graphics& g, const ToBox& toBox, float line) const
    {
        const auto front = forward * (depth / 2);

        // A woofer low on the front and a tweeter above it, circles in the front's plane.
        const auto circle = [&] (Vector centre, float radius)
        {
            std::array<juce::Point<float>, 48> points;

            for (size_t i = 0; i < points.size(); ++i)
            {
                const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) points.size();
                points[i] = toBox (centre + right * (radius * std::cos (angle)) + up * (radius * std::sin (angle)));
            }

            return closedOutline (points);
        };

        const auto woofer = front - up * (height * 0.14f);
        g.setColour (kit.style.colour ("display"));
        g.fillPath (circle (woofer, width * 0.36f));
        g.fillPath (circle (front + up * (height * 0.3f), width * 0.13f));
        g.setColour (kit.style.colour ("neutralLight"));
        g.strokePath (circle (woofer, width * 0.36f), juce::PathStrokeType (line));
        g.strokePath (circle (woofer, width * 0.12f), juce::PathStrokeType (line));
        g.strokePath (circle (front + up * (height * 0.3f), width * 0.13f), juce::PathStrokeType (line));
    }

    const DrawingKit& kit;
    Vector forward, up, right, look, screenRight, screenUp;
};
} // namespace

juce::Image drawSourceAtlas (const DrawingKit& kit)
{
    Atlas atlas;

    forEachSpeakerKind ([&] (tessaline::SpeakerId kind, const tessaline::SpeakerEntry& speaker)
                        { atlas.place (tessaline::sourceAtlasCell (kind), drawChannelSource (kit, speaker.label)); });

    atlas.place (tessaline::atlasCells::groupHandle, drawGroupHandle (kit, iconSize));
    atlas.draw (tessaline::atlasCells::glowRing, [&] (juce::Graphics& g, juce::Rectangle<float> box, float) { drawGlowRing (kit, g, box); });
    return atlas.image();
}

juce::Image drawSpeakerAtlas (const DrawingKit& kit)
{
    Atlas atlas;

    forEachSpeakerKind ([&] (tessaline::SpeakerId kind, const tessaline::SpeakerEntry& speaker)
    {
        atlas.draw (tessaline::speakerAtlasCell (kind), [&] (juce::Graphics& g, juce::Rectangle<float> box, float unit)
                    { SpeakerSprite (kit, speaker.position).draw (g, box, unit); });
    });

    atlas.place (tessaline::atlasCells::headphone, drawHeadphone (kit, iconSize, true));
    atlas.draw (tessaline::atlasCells::shadow, [&] (juce::Graphics& g, juce::Rectangle<float> box, float) { drawShadow (kit, g, box); });
    return atlas.image();
}

} // namespace artwork
