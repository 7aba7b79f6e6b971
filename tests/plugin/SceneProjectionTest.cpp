#include "editor/scene/SceneProjection.h"
#include "engine/AmbisonicSceneRotator.h"

#include <gtest/gtest.h>

namespace
{
using namespace tessaline;

constexpr ChannelConfigId firstOrderAmbisonic = 43;

juce::Vector3D<double> rotate (const juce::Matrix3D<float>& m, const juce::Vector3D<double>& v)
{
    const auto row = [&] (int i) { return m.mat[i] * v.x + m.mat[4 + i] * v.y + m.mat[8 + i] * v.z; };
    return { row (0), row (1), row (2) };
}

// First-order channels (Y, Z, X) follow a direction's left, up and front components; in
// the view, x is right, y up and z towards the listener's back.
std::array<double, 3> toAmbisonic (const juce::Vector3D<double>& v)  { return { -v.x, v.y, -v.z }; }
juce::Vector3D<double> fromAmbisonic (const std::array<double, 3>& a)  { return { -a[0], a[1], -a[2] }; }

/** Where the audio sends a plane wave arriving from a view direction. */
juce::Vector3D<double> heardDirection (AmbisonicSceneRotator& rotator, const juce::Vector3D<double>& direction)
{
    const auto in = toAmbisonic (direction);
    std::array<double, 3> out {};

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out[(size_t) row] += rotator.getMatrixEntry (1, row, column) * in[(size_t) column];

    return fromAmbisonic (out);
}

TEST (SceneProjection, MarkerTurnsAsTheAudioTurnsTheScene)
{
    AmbisonicSceneRotator rotator (nullptr, firstOrderAmbisonic, firstOrderAmbisonic);
    const juce::Vector3D<double> front { 0, 0, -1 }, left { -1, 0, 0 }, up { 0, 1, 0 };

    const RotationAngles rotations[] {
        { 0.7f, 0.0f, 0.0f }, { 0.0f, 0.5f, 0.0f }, { 0.0f, 0.0f, 0.6f }, { 0.7f, 0.5f, 0.0f },
        { 0.7f, 0.5f, 0.6f }, { -2.5f, 1.2f, -0.8f }, { 3.0f, -1.4f, 2.9f },
    };

    for (const auto& r : rotations)
    {
        SCOPED_TRACE (juce::String (r.yaw) + " " + juce::String (r.pitch) + " " + juce::String (r.roll));
        rotator.updateMatrix (r.yaw, r.pitch, r.roll);
        const auto marker = SceneProjection::getMarkerModelMatrix (r);

        for (const auto& direction : { front, left, up })
        {
            const auto drawn = rotate (marker, direction);
            const auto heard = heardDirection (rotator, direction);
            EXPECT_NEAR (drawn.x, heard.x, 2.0e-3);
            EXPECT_NEAR (drawn.y, heard.y, 2.0e-3);
            EXPECT_NEAR (drawn.z, heard.z, 2.0e-3);
        }
    }
}

TEST (SceneProjection, PositiveAnglesTurnRightLiftTheFrontAndLiftTheLeft)
{
    const juce::Vector3D<double> front { 0, 0, -1 }, left { -1, 0, 0 };

    EXPECT_GT (rotate (SceneProjection::getMarkerModelMatrix ({ 0.5f, 0.0f, 0.0f }), front).x, 0.4);
    EXPECT_GT (rotate (SceneProjection::getMarkerModelMatrix ({ 0.0f, 0.5f, 0.0f }), front).y, 0.4);
    EXPECT_GT (rotate (SceneProjection::getMarkerModelMatrix ({ 0.0f, 0.0f, 0.5f }), left).y, 0.4);

    // The marker sits in the middle of the scene's depth.
    const auto centre = SceneProjection::getMarkerModelMatrix ({ 1.0f, 2.0f, 3.0f });
    EXPECT_FLOAT_EQ (centre.mat[12], 0.0f);
    EXPECT_FLOAT_EQ (centre.mat[14], -2.3f);
}

TEST (SceneProjection, ScenePointsMapToViewSpace)
{
    struct Case { juce::Vector3D<double> scene, view, speaker; };
    const Case cases[] {
        { { 0, -3, 0 }, { 0, 0, 0 },    { 0, 0, 0 } },
        { { 0, 3, 0 },  { 0, 0, -4.2 }, { 0, 0, -1.15 * 4.2 } },
        { { 1, 0, 2 },  { 1, 2, -2.1 }, { 1.15, 2.3, -1.15 * 2.1 } },
        { { -3, 1, -3 }, { -3, -3, -2.8 }, { -3.45, -3.45, -1.15 * 2.8 } },
    };

    for (const auto& c : cases)
    {
        const auto view = SceneProjection::toView (c.scene);
        const auto speaker = SceneProjection::speakerToView (c.scene);

        for (const auto& [actual, expected] : { std::pair { view, c.view }, std::pair { speaker, c.speaker } })
        {
            EXPECT_NEAR (actual.x, expected.x, 1.0e-6);
            EXPECT_NEAR (actual.y, expected.y, 1.0e-6);
            EXPECT_NEAR (actual.z, expected.z, 1.0e-6);
        }
    }

    // The scene's back plane is nearest the camera.
    EXPECT_LT (SceneProjection::getWindowDepth ({ 0, 0, 0 }), SceneProjection::getWindowDepth ({ 0, 0, -2.1 }));
    EXPECT_LT (SceneProjection::getWindowDepth ({ 0, 0, -4.2 }), 1.0f);
}

TEST (SceneProjection, ViewPointsLandInTheViewportFromItsTopLeft)
{
    // The camera sits 6 in front of the back plane; its frustum is +-3 wide at 5.9 and ends at 13.
    struct Case { juce::Vector3D<double> view; double x, y, depth; };
    const Case cases[] {
        { { 0, 0, -4.2 },  0.5,    0.5,    0.77188 },  // the middle of the front wall
        { { -3, 3, -4.2 }, 0.2108, 0.2108, 0.77188 },  // its top left corner
        { { 3, -3, 0 },    0.9917, 0.9917, 0.03052 },  // the back plane's bottom right corner
        { { 0, 0, 0.1 },   0.5,    0.5,    0.0 },      // on the near plane
        { { 0, 0, -7 },    0.5,    0.5,    1.0 },      // on the far plane
    };

    for (const auto& c : cases)
    {
        const auto actual = SceneProjection::toViewport (c.view);
        EXPECT_NEAR (actual.x, c.x, 1.0e-4);
        EXPECT_NEAR (actual.y, c.y, 1.0e-4);
        EXPECT_NEAR (actual.z, c.depth, 1.0e-4);
        EXPECT_FLOAT_EQ (SceneProjection::getWindowDepth (c.view), (float) actual.z);
    }
}

} // namespace
