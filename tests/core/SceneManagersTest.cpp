/*
 * These tests check the scene side of the fixture's manager. Source positions follow the group
 * position, rotation, width and the scene cube limit, and a rotation matrix turns vectors by yaw,
 * pitch and roll. They also cover lock-free and locked position reads and the spherical view of
 * the group position. Most tests change parameters, call settle(), then read positions(), because
 * changes reach the scene only when the message thread's timers run. The threaded tests set
 * parameters from a std::thread and pump messages until the expected value shows, and the last
 * test checks that random parameters at several sample rates leave every output finite.
 */
#include "support/ProcessorFixture.h"

#include "core/RotationMatrixManager.h"
#include "core/SourceGroupPositionManager.h"

#include <cmath>
#include <random>
#include <thread>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    using SceneTest = klvtest::ProcessorFixture;

    // Counts change broadcasts, so a test can tell how many times a position manager announced a
    // new list.
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++count; }
        int count = 0;
    };

    constexpr auto pi = juce::MathConstants<double>::pi;
}

// The fixture starts with a single source at the origin, and moving the group moves that source by
// exactly the same offset.
TEST_F (SceneTest, monoSourceSitsAtTheGroupPosition)
{
    const auto list = positions();
    ASSERT_EQ (list.size(), 1u);
    klvtest::expectNear (list[0], { 0.0, 0.0, 0.0 });

    manager.setPosition ({ 1.0, -2.0, 0.5 });
    settle();
    klvtest::expectNear (positions()[0], { 1.0, -2.0, 0.5 });
}

TEST_F (SceneTest, stereoSourcesFollowRotationAndScale)
{
    manager.setChannelConfig (false, 3);
    auto list = positions();
    ASSERT_EQ (list.size(), 2u);
    klvtest::expectNear (list[0], { -0.5, 0.866, 0.0 });
    klvtest::expectNear (list[1], { 0.5, 0.866, 0.0 });

    // A yaw of pi/2 turns front to the right, so (-0.5, 0.866) becomes (0.866, 0.5) and (0.5,
    // 0.866) becomes (0.866, -0.5).
    manager.setValue (Panner3D_YAW(), (float) pi / 2.0f);
    settle();
    list = positions();
    klvtest::expectNear (list[0], { 0.866, 0.5, 0.0 });
    klvtest::expectNear (list[1], { 0.866, -0.5, 0.0 });

    manager.setValue (Panner3D_YAW(), 0.0f);
    // Zero width collapses both sources onto x = 0, while their distance in front, 0.866, is kept.
    manager.setValue (Width(), 0.0f);
    settle();
    list = positions();
    klvtest::expectNear (list[0], { 0.0, 0.866, 0.0 });
    klvtest::expectNear (list[1], { 0.0, 0.866, 0.0 });
}

// The group corner (3, 3, 3) with full scales pushes the 7.1.4 sources outward. Each coordinate
// must stay within ±3, and the largest must equal 3, so sources meet the bound rather than stop
// short of it.
TEST_F (SceneTest, sourcesAreClampedToTheSceneCube)
{
    manager.setChannelConfig (false, getConfigIdFromName ("7.1.4ch", false));
    manager.setPosition ({ 3.0, 3.0, 3.0 });
    manager.setScale (Width(), 1.0f);
    manager.setScale (Height(), 1.0f);
    manager.setScale (Depth(), 1.0f);
    settle();

    double largest = 0.0;

    for (const auto& p : positions())
        for (auto axis : { p.x, p.y, p.z })
        {
            EXPECT_LE (std::abs (axis), 3.0);
            largest = std::max (largest, axis);
        }

    EXPECT_EQ (largest, 3.0);
}

TEST_F (SceneTest, rotationTurnsTheGroupByYawPitchAndRoll)
{
    RotationMatrixManager rotation (manager);
    const auto half = (float) pi / 2.0f;

    // Each case pairs one angle set with a vector before and after turning; half is pi/2.
    const struct { float yaw, pitch, roll; juce::Vector3D<double> from, to; } cases[] = {
        { 0.0f, 0.0f, 0.0f, { 1.0, 2.0, 3.0 }, { 1.0, 2.0, 3.0 } },
        { half, 0.0f, 0.0f, { 0.0, 1.0, 0.0 }, { 1.0, 0.0, 0.0 } },    // front turns right
        { 0.0f, half, 0.0f, { 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 } },    // front lifts
        { 0.0f, 0.0f, half, { 1.0, 0.0, 0.0 }, { 0.0, 0.0, -1.0 } },   // right rolls down
        { half, half, 0.0f, { 0.0, 0.0, 1.0 }, { -1.0, 0.0, 0.0 } },   // up tips back, then turns to the left
    };

    for (const auto& c : cases)
    {
        rotation.computeMatrix (c.yaw, c.pitch, c.roll);
        const auto& m = rotation.getMatrix();
        // Multiplies the matrix by the column vector by hand, row times vector, which fixes how
        // the matrix's rows and columns are meant to be read.
        const juce::Vector3D<double> turned { m (0, 0) * c.from.x + m (0, 1) * c.from.y + m (0, 2) * c.from.z,
                                              m (1, 0) * c.from.x + m (1, 1) * c.from.y + m (1, 2) * c.from.z,
                                              m (2, 0) * c.from.x + m (2, 1) * c.from.y + m (2, 2) * c.from.z };
        SCOPED_TRACE (juce::String (c.yaw) + " " + juce::String (c.pitch) + " " + juce::String (c.roll));
        klvtest::expectNear (turned, c.to, 1.0e-6);
    }
}

// getPositionsLockFree copies only as many positions as the target's reserved capacity allows.
// With maxSources of room both positions arrive in place; with room for one, only the first is
// copied and the capacity stays 1.
TEST_F (SceneTest, lockFreeReaderCopiesOnlyIntoTheRoomItIsGiven)
{
    manager.setChannelConfig (false, 3);

    PositionList reserved;
    reserved.reserve (maxSources);
    const auto* storage = reserved.data();
    manager.getPositionsLockFree (reserved);
    ASSERT_EQ (reserved.size(), 2u);
    klvtest::expectNear (reserved[1], positions()[1], 0.0);
    EXPECT_EQ (reserved.data(), storage);   // no new storage on the audio thread

    PositionList small;
    small.reserve (1);
    manager.getPositionsLockFree (small);
    ASSERT_EQ (small.size(), 1u);
    EXPECT_EQ (small.capacity(), 1u);
    klvtest::expectNear (small[0], positions()[0], 0.0);
}

// After one broadcast for the stereo list, switching to the ambisonic config 44 and moving the
// group must neither broadcast nor change the stored list, which still holds the config 3
// positions.
TEST_F (SceneTest, ambisonicInputKeepsTheLastListAndSendsNothing)
{
    RotationMatrixManager rotation (manager);
    SourceGroupPositionManager group (rotation, manager, manager, manager);
    ChangeCounter counter;
    group.addChangeListener (&counter);

    manager.setChannelConfig (false, 3);
    settle();
    ASSERT_EQ (counter.count, 1);

    manager.setChannelConfig (false, 44);   // 2nd order ambisonics
    manager.setPosition ({ 1.0, 1.0, 1.0 });
    settle();

    PositionList list;
    group.getPositionsLocked (list);
    EXPECT_EQ (counter.count, 1);
    ASSERT_EQ (list.size(), 2u);
    klvtest::expectNear (list[0], { -0.5, 0.866, 0.0 });
    // The counter is destroyed before the group, so it is removed here first.
    group.removeChangeListener (&counter);
}

TEST_F (SceneTest, anUpdatePostedForADestroyedManagerIsDropped)
{
    auto rotation = std::make_unique<RotationMatrixManager> (manager);
    auto group = std::make_unique<SourceGroupPositionManager> (*rotation, manager, manager, manager);

    std::thread automation ([this] { manager.setValueNotifyingHost (Panner3D_X(), 0.9f); });
    automation.join();

    group.reset();
    rotation.reset();

    // The live managers update on their timers; the destroyed managers' must do nothing.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([this] { return std::abs (positions()[0].x - 2.4) < 1.0e-3; }))
        << "the live managers never updated";
}

// Y at 1.0 and yaw at 0.75 are set off the message thread. The source stays at the origin until
// the timers run, then reaches radius 3 at (0, 3, 0); yaw does not move a lone source that sits at
// the group position.
TEST_F (SceneTest, automationFromAnotherThreadReachesTheSceneOnTheMessageThread)
{
    std::thread automation ([this]
    {
        manager.setValueNotifyingHost (Panner3D_Y(), 1.0f);
        manager.setValueNotifyingHost (Panner3D_YAW(), 0.75f);
    });
    automation.join();

    klvtest::expectNear (positions()[0], { 0.0, 0.0, 0.0 });   // not yet: the message thread's timers take it up
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([this] { return std::abs (manager.getRadius() - 3.0f) < 1.0e-5f; })) << "the scene never followed";
    klvtest::expectNear (positions()[0], { 0.0, 3.0, 0.0 });
}

TEST_F (SceneTest, sphericalViewOfTheGroupPosition)
{
    // Azimuth is measured from +y toward +x, so +x is pi/2, and elevation is measured up from the
    // horizontal plane.
    const struct { juce::Vector3D<double> position; double radius, azimuth, elevation; } cases[] = {
        { { 0.0, 1.0, 0.0 },  1.0, 0.0,        0.0 },
        { { 1.0, 0.0, 0.0 },  1.0, pi / 2.0,   0.0 },
        { { 0.0, -1.0, 0.0 }, 1.0, pi,         0.0 },
        { { -1.0, 0.0, 0.0 }, 1.0, -pi / 2.0,  0.0 },
        { { 0.0, 0.0, 2.0 },  2.0, 0.0,        pi / 2.0 },
    };

    // At the origin all three spherical values start at zero.
    EXPECT_EQ (manager.getRadius(), 0.0f);
    EXPECT_EQ (manager.getAzimuth(), 0.0f);
    EXPECT_EQ (manager.getElevation(), 0.0f);

    for (const auto& c : cases)
    {
        manager.setPosition (c.position);
        EXPECT_NEAR (manager.getRadius(), c.radius, 1.0e-5);
        EXPECT_NEAR (std::abs (manager.getAzimuth()), std::abs (c.azimuth), 1.0e-5);   // +-pi are one direction
        EXPECT_NEAR (manager.getElevation(), c.elevation, 1.0e-5);
    }

    // Moving from (1, 0, 0) almost to the centre keeps the previous azimuth, pi/2, while the
    // radius still follows the new distance.
    manager.setPosition ({ 1.0, 0.0, 0.0 });
    manager.setPosition ({ 0.00002, 0.0, 0.0 });   // too close to the centre to have a direction
    EXPECT_NEAR (manager.getAzimuth(), pi / 2.0, 1.0e-5);
    EXPECT_NEAR (manager.getRadius(), 0.00002, 1.0e-5);
}

// Setting the elevation past the pole keeps it as given instead of folding it back, with azimuth 0
// and the point behind the centre (y < 0).
TEST_F (SceneTest, anElevationBeyondAPoleStaysContinuous)
{
    manager.setRadius (1.0f);
    manager.setElevation (1.745f);   // about 100 degrees
    EXPECT_NEAR (manager.getElevation(), 1.745, 1.0e-3);
    EXPECT_NEAR (manager.getAzimuth(), 0.0, 1.0e-3);
    EXPECT_NEAR (manager.getRadius(), 1.0, 1.0e-3);
    EXPECT_LT (manager.getY(), 0.0f);   // behind the centre
    EXPECT_EQ (manager.getElevationText(), "100");

    manager.setElevation (-1.745f);   // still flipped
    // The elevation reads back wrapped by a full turn, -1.745 + 2pi ≈ pi + 1.396, and z =
    // sin(-1.745) ≈ -0.985.
    EXPECT_NEAR (manager.getElevation(), pi + 1.396, 1.0e-3);
    EXPECT_NEAR (manager.getZ(), -0.985, 1.0e-3);

    manager.setElevation (1.5f);   // back between the poles
    EXPECT_NEAR (manager.getElevation(), 1.5, 1.0e-3);
    EXPECT_NEAR (manager.getAzimuth(), 0.0, 1.0e-3);

    // An elevation of exactly pi/2 enters the flipped state, so the front point (0, 1, 0) then
    // reads as elevation pi and azimuth ±pi.
    manager.setElevation (juce::MathConstants<float>::halfPi);   // on the pole counts as beyond it
    manager.setPosition ({ 0.0, 1.0, 0.0 });
    EXPECT_NEAR (manager.getElevation(), pi, 1.0e-5);
    EXPECT_NEAR (std::abs (manager.getAzimuth()), pi, 1.0e-5);
}

TEST_F (SceneTest, sphericalTexts)
{
    // (1, 0, 1) lies at azimuth 90 and elevation atan(1/1) = 45, and its radius sqrt 2 ≈ 1.414 is
    // shown with two decimals.
    manager.setPosition ({ 1.0, 0.0, 1.0 });
    EXPECT_EQ (manager.getAzimuthText(), "90");
    EXPECT_EQ (manager.getElevationText(), "45");
    EXPECT_EQ (manager.getRadiusText(), "1.41");
}

TEST_F (SceneTest, randomParametersNeverProduceNaN)
{
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
    const auto& parameters = processor.getParameters();

    // A rate of 0.0 skips prepare, so the unprepared state is covered too.
    for (auto sampleRate : { 0.0, 8000.0, 44100.0, 192000.0 })
    {
        if (sampleRate > 0.0)
            prepare (sampleRate);

        for (int round = 0; round < 20; ++round)
        {
            for (int i = 0; i < 24; ++i)
                parameters[i]->setValueNotifyingHost (normalised (random));

            // Azimuth and elevation range over [-10, 10] radians, well past ±pi, and the radius
            // ranges over [0, 8].
            manager.setAzimuth (normalised (random) * 20.0f - 10.0f);
            manager.setElevation (normalised (random) * 20.0f - 10.0f);
            manager.setRadius (normalised (random) * 8.0f);
            settle();

            for (const auto& p : positions())
                EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.z));

            EXPECT_TRUE (std::isfinite (manager.getAzimuth()) && std::isfinite (manager.getElevation())
                         && std::isfinite (manager.getRadius()));

            for (const auto& slot : manager.getAttenuationSlots())
            {
                EXPECT_TRUE (std::isfinite (slot.gain.load()));
                BiquadCoefficients shelf;
                // Starting from neverRead makes readIfChanged return the current shelf, so its
                // coefficients are always checked.
                auto lastSeen = PublishedBiquad::neverRead;
                ASSERT_TRUE (slot.shelf.readIfChanged (shelf, lastSeen));

                for (auto value : shelf)
                    EXPECT_TRUE (std::isfinite (value));
            }
        }
    }
}
