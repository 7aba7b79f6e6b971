#include "RoomPicture.h"

#include "ShownSizes.h"

#include "editor/scene/SceneProjection.h"

#include <array>

namespace artwork
{

namespace
{
constexpr int size = 512;
constexpr int gridDivisions = 6;

namespace projection = tessaline::SceneProjection;

/** A point of the scene (x right, y front, z up). */
using Vector = juce::Vector3D<double>;

class RoomDrawing
{
public:
    RoomDrawing (const DrawingKit& kitToUse, Appearance appearanceToUse)
        : kit (kitToUse), appearance (appearanceToUse), canvas (size, size, size / shown::panArea, true)
    {
    }

    juce::Image draw()
    {
        const auto h = tessaline::sceneHalfSize;
        canvas.g.fillAll (colour ("ground"));

        // The walls, floor and ceiling in slightly different tones, so the room reads
        // as a room without any shading to distract from the sprites.
        face ({ { -h, -h, -h }, { h, -h, -h }, { h, h, -h }, { -h, h, -h } }, 0.24f);
        face ({ { -h, -h, h }, { h, -h, h }, { h, h, h }, { -h, h, h } }, 0.0f);
        face ({ { -h, -h, -h }, { -h, h, -h }, { -h, h, h }, { -h, -h, h } }, 0.12f);
        face ({ { h, -h, -h }, { h, h, -h }, { h, h, h }, { h, -h, h } }, 0.12f);
        face ({ { -h, h, -h }, { h, h, -h }, { h, h, h }, { -h, h, h } }, 0.18f);

        const auto step = 2 * h / gridDivisions;

        for (int i = 0; i <= gridDivisions; ++i)
        {
            const auto t = -h + step * i;
            line ({ t, -h, -h }, { t, h, -h });   // floor, front to back
            line ({ t, -h, h }, { t, h, h });     // ceiling
            line ({ -h, t, -h }, { h, t, -h });   // floor, across
            line ({ -h, t, h }, { h, t, h });     // ceiling
            line ({ -h, t, -h }, { -h, t, h });   // left wall, upright
            line ({ h, t, -h }, { h, t, h });     // right wall
            line ({ -h, -h, t }, { -h, h, t });   // left wall, along
            line ({ h, -h, t }, { h, h, t });     // right wall
            line ({ t, h, -h }, { t, h, h });     // front wall, upright
            line ({ -h, h, t }, { h, h, t });     // front wall, across
        }

        floorCircles();
        return canvas.image;
    }

private:
    juce::Colour colour (const juce::String& name) const { return kit.style.colour (name, appearance); }

    // The room is drawn where the 3-D view's camera shows it, so the sprites stand in it.
    juce::Point<float> at (Vector p) const
    {
        const auto inViewport = projection::toViewport (projection::toView (p)) * (double) size;
        return { (float) inViewport.x, (float) inViewport.y };
    }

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
        const auto h = tessaline::sceneHalfSize;
        juce::Graphics::ScopedSaveState clip (canvas.g);
        canvas.g.reduceClipRegion (polygon ({ { -h, -h, -h }, { h, -h, -h }, { h, h, -h }, { -h, h, -h } }));
        canvas.g.setColour (colour ("groundAccent"));

        for (int radius = 1; radius <= 4; ++radius)
        {
            std::array<juce::Point<float>, 180> points;

            for (size_t i = 0; i < points.size(); ++i)
            {
                const auto angle = juce::MathConstants<double>::twoPi * (double) i / (double) points.size();
                points[i] = at ({ radius * std::sin (angle), radius * std::cos (angle), -h });
            }

            canvas.g.strokePath (closedOutline (points), juce::PathStrokeType (kit.style.length ("thinLine") * canvas.unit));
        }
    }

    const DrawingKit& kit;
    const Appearance appearance;
    Canvas canvas;
};
} // namespace

juce::Image drawRoom (const DrawingKit& kit, Appearance appearance)
{
    return RoomDrawing (kit, appearance).draw();
}

} // namespace artwork
