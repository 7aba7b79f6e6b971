#include "RoomPicture.h"

#include "ShownSizes.h"

#include <array>

namespace artwork
{

juce::Point<float> RoomProjection::toPicture (juce::Vector3D<float> point) const
{
    const auto eye = point - camera;
    const std::array<float, 4> v { eye.x, eye.y, eye.z, 1.0f };
    std::array<float, 4> clip {};

    for (size_t row = 0; row < 4; ++row)
        for (size_t column = 0; column < 4; ++column)
            clip[row] += projection.mat[column * 4 + row] * v[column];

    // Normalised device coordinates, then fractions of the picture from its top left.
    return { (clip[0] / clip[3] + 1.0f) / 2.0f, (1.0f - clip[1] / clip[3]) / 2.0f };
}

namespace
{
constexpr int size = 512;
constexpr int gridDivisions = 6;

using Vector = juce::Vector3D<float>;

/** A scene point (x right, y front, z up, each -3 to 3) in the renderer's view space. */
Vector fromScene (float x, float y, float z)
{
    return { x, z, -RoomProjection::depthScale * (y + RoomProjection::halfSize) / (2 * RoomProjection::halfSize) };
}

class RoomDrawing
{
public:
    RoomDrawing (const DrawingKit& kitToUse, Appearance appearanceToUse)
        : kit (kitToUse), appearance (appearanceToUse), canvas (size, size, size / shown::panArea, true)
    {
    }

    juce::Image draw()
    {
        const auto h = RoomProjection::halfSize;
        canvas.g.fillAll (colour ("ground"));

        // The walls, floor and ceiling in slightly different tones, so the room reads
        // as a room without any shading to distract from the sprites.
        face ({ fromScene (-h, -h, -h), fromScene (h, -h, -h), fromScene (h, h, -h), fromScene (-h, h, -h) }, 0.24f);
        face ({ fromScene (-h, -h, h), fromScene (h, -h, h), fromScene (h, h, h), fromScene (-h, h, h) }, 0.0f);
        face ({ fromScene (-h, -h, -h), fromScene (-h, h, -h), fromScene (-h, h, h), fromScene (-h, -h, h) }, 0.12f);
        face ({ fromScene (h, -h, -h), fromScene (h, h, -h), fromScene (h, h, h), fromScene (h, -h, h) }, 0.12f);
        face ({ fromScene (-h, h, -h), fromScene (h, h, -h), fromScene (h, h, h), fromScene (-h, h, h) }, 0.18f);

        const auto step = 2 * h / gridDivisions;

        for (int i = 0; i <= gridDivisions; ++i)
        {
            const auto t = -h + step * (float) i;
            line (fromScene (t, -h, -h), fromScene (t, h, -h));   // floor, front to back
            line (fromScene (t, -h, h), fromScene (t, h, h));     // ceiling
            line (fromScene (-h, t, -h), fromScene (h, t, -h));   // floor, across
            line (fromScene (-h, t, h), fromScene (h, t, h));     // ceiling
            line (fromScene (-h, t, -h), fromScene (-h, t, h));   // left wall, upright
            line (fromScene (h, t, -h), fromScene (h, t, h));     // right wall
            line (fromScene (-h, -h, t), fromScene (-h, h, t));   // left wall, along
            line (fromScene (h, -h, t), fromScene (h, h, t));     // right wall
            line (fromScene (t, h, -h), fromScene (t, h, h));     // front wall, upright
            line (fromScene (-h, h, t), fromScene (h, h, t));     // front wall, across
        }

        floorCircles();
        return canvas.image;
    }

private:
    juce::Colour colour (const juce::String& name) const { return kit.style.colour (name, appearance); }

    juce::Point<float> at (Vector p) const { return projection.toPicture (p) * (float) size; }

    juce::Path polygon (std::initializer_list<Vector> corners) const
    {
        std::vector<juce::Point<float>> points;

        for (const auto& corner : corners)
            points.push_back (at (corner));

        return closedOutline (points);
    }

    void face (std::initializer_list<Vector> corners, float shade)
    {
        canvas.g.setColour (colour ("ground").interpolatedWith (colour ("groundAccent"), shade));
        canvas.g.fillPath (polygon (corners));
    }

    void line (Vector from, Vector to)
    {
        canvas.g.setColour (colour ("groundLine"));
        canvas.g.drawLine ({ at (from), at (to) }, kit.style.length ("hairline") * canvas.unit);
    }

    /** Circles about the listener on the floor, one scene unit apart; the renderer's
        depth scale makes them ellipses. The room's floor clips the outer ones. */
    void floorCircles()
    {
        const auto h = RoomProjection::halfSize;
        juce::Graphics::ScopedSaveState clip (canvas.g);
        canvas.g.reduceClipRegion (polygon ({ fromScene (-h, -h, -h), fromScene (h, -h, -h), fromScene (h, h, -h), fromScene (-h, h, -h) }));
        canvas.g.setColour (colour ("groundAccent"));

        for (int radius = 1; radius <= 4; ++radius)
        {
            std::array<juce::Point<float>, 180> points;

            for (size_t i = 0; i < points.size(); ++i)
            {
                const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) points.size();
                points[i] = at (fromScene ((float) radius * std::sin (angle), (float) radius * std::cos (angle), -h));
            }

            canvas.g.strokePath (closedOutline (points), juce::PathStrokeType (kit.style.length ("thinLine") * canvas.unit));
        }
    }

    const DrawingKit& kit;
    const Appearance appearance;
    const RoomProjection projection;
    Canvas canvas;
};
} // namespace

juce::Image drawRoom (const DrawingKit& kit, Appearance appearance)
{
    return RoomDrawing (kit, appearance).draw();
}

} // namespace artwork
