/*
 * Checks three scene-picking helpers against tables of cases. The first maps a mouse point and a
 * depth in a 400 x 400 view onto the y = 0 plane, offset by the picked source. The second turns
 * the pick pass's red and green bytes into a source index or the handle. The third turns a mouse
 * point into a pixel of the pick buffer, flipped vertically and clamped to the buffer.
 */
#include "editor/scene/ScenePicking.h"

#include <gtest/gtest.h>

namespace
{
using namespace tessaline;

struct PlaneCase
{
    juce::Point<float> mouse;
    float depth;
    int pickedIndex;
    double x, z;
};

// Only indexes 0 and 1 name a source here, so the cases' indexes 100, 2 and -1 all leave the point
// without an offset.
const std::vector<juce::Vector3D<double>> sources { { 1.0, 0.5, -2.0 }, { -1.0, 0.0, -2.0 } };
const juce::Vector3D<double> centre { 0.0, 0.0, -2.1 };

// A 400 x 400 view: its back plane at depth 0.088, its front at 0.795.
const PlaneCase planeCases[] {
    { { 200, 200 }, 0.088f, 100, 0.5, 0.5 },
    { { 200, 200 }, 0.795f, 100, 0.48980, 0.48980 },
    { { 0, 400 },   0.088f, 100, 0.0, 0.0 },
    { { 400, 0 },   0.088f, 100, 1.0, 1.0 },
    { { 200, 200 }, 0.088f, 0, 0.33333, 0.41667 },   // source 0 lies (1, 0.5) off the centre
    { { 200, 200 }, 0.088f, 2, 0.5, 0.5 },           // no such source: no offset
    { { 200, 200 }, 0.088f, -1, 0.5, 0.5 },
};

TEST (ScenePicking, ScreenToPlaneFollowsThePickedSpriteAtItsDepth)
{
    for (const auto& c : planeCases)
    {
        // The trace labels each failure with the case's mouse point, depth and index, since all
        // cases share one test.
        SCOPED_TRACE (c.mouse.toString() + " depth " + juce::String (c.depth) + " index " + juce::String (c.pickedIndex));
        const auto p = ScenePicking::screenToPlane (400.0f, 400.0f, c.mouse, c.depth, c.pickedIndex, sources, centre);
        EXPECT_NEAR (p.x, c.x, 1.0e-5);
        // The y coordinate must be exactly zero, because the result lies on the plane whatever the
        // mouse point or depth.
        EXPECT_EQ (p.y, 0.0);
        EXPECT_NEAR (p.z, c.z, 1.0e-5);
    }
}

TEST (ScenePicking, ColoursOfThePickPassNameSourcesAndTheHandle)
{
    // Each pair is a red byte and the index it decodes to with green 0: from the table, reds below
    // 6 give -1, and 6 already gives 0.
    const std::pair<juce::uint8, int> reds[] {
        { 0, -1 }, { 11, 0 }, { 21, 1 }, { 128, 11 }, { 244, 22 }, { 255, 23 }, { 5, -1 }, { 6, 0 },
    };

    for (const auto& [red, index] : reds)
    {
        EXPECT_EQ (ScenePicking::decodePickedIndex (red, 0), index) << "red " << (int) red;
        // With green at 255, any red from 6 up decodes to the handle instead, while reds below 6
        // still give -1.
        EXPECT_EQ (ScenePicking::decodePickedIndex (red, 255), red < 6 ? -1 : ScenePicking::handleIndex) << "red " << (int) red;
    }
}

TEST (ScenePicking, PickPixelStaysInsideTheBuffer)
{
    struct Case { juce::Point<float> mouse; float scale; juce::Point<int> pixel; };
    // The mouse's row 0 becomes the buffer's row 299 of 300, and coordinates outside the buffer
    // clamp to its edges: x 400 gives 399, x -3 gives 0.
    const Case cases[] {
        { { 10, 0 },     1.0f, { 10, 299 } },  // the top row of the view is the buffer's last row
        { { 10, 299 },   1.0f, { 10, 0 } },
        { { 10, 300 },   1.0f, { 10, 0 } },    // the bottom edge: clamped
        { { 400, -5 },   1.0f, { 399, 299 } },
        { { 100, 0 },    2.0f, { 200, 598 } },
        { { -3, 150.5f }, 2.0f, { 0, 297 } },
    };

    for (const auto& c : cases)
    {
        // The buffer grows with the scale: 400 x 300 at 1.0 and 800 x 600 at 2.0, so the mouse's
        // (100, 0) lands at x 200.
        const auto bufferSize = juce::Point<int> (400, 300) * (int) c.scale;
        EXPECT_EQ (ScenePicking::getPickPixel (c.mouse, 300.0f, c.scale, bufferSize), c.pixel)
            << c.mouse.toString() << " at scale " << c.scale;
    }
}

} // namespace
