/*
 * Drives a GenericMouseListener directly with synthetic events on a bare component, editing
 * Panner3D_X on the fixture's manager. Drags scale pixel offsets by the sensitivity, each wheel
 * step runs in its own gesture, a ctrl-press resets the value, and a release that left the value
 * unchanged counts as a click. A subclass counts those clicks and lets a test block the mouse
 * partway through. Most tests also check through the fixture's host that every gesture was ended.
 */
#include "support/editor/ValueViewFixture.h"
#include "editor/input/GenericMouseListener.h"

using namespace tessaline;
using namespace tessaline::ParameterIds;
using klvtest::mouseEvent;
using klvtest::wheelDelta;

namespace
{
    // The divisor in the drag expectations below.
    constexpr float sensitivity = 150.0f;   // pixels per unit, as the generic labels use
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    // Counts each click without a change, and reports the blocked flag so a test can block the
    // mouse partway through a drag.
    struct CountingListener : GenericMouseListener
    {
        using GenericMouseListener::GenericMouseListener;
        void clickedWithoutChange() override  { ++clicks; }
        bool isMouseBlocked() override        { return blocked; }
        int clicks = 0;
        bool blocked = false;
    };

    struct GenericMouseListenerTest : klvtest::ValueViewFixture
    {
        juce::Component surface;
        // Declared after surface and built after the fixture base, so the manager it edits already
        // exists.
        CountingListener listener { Panner3D_X(), manager, sensitivity };

        // These helpers bypass any window and call the listener directly, with surface as the
        // event's component.
        void press (juce::Point<int> p, juce::ModifierKeys mods = {})    { listener.mouseDown (mouseEvent (surface, p, mods)); }
        void drag (juce::Point<int> p, juce::ModifierKeys mods = {})     { listener.mouseDrag (mouseEvent (surface, p, mods)); }
        void release (juce::Point<int> p, juce::ModifierKeys mods = {})  { listener.mouseUp (mouseEvent (surface, p, mods)); }
        void wheel (float deltaY, juce::ModifierKeys mods = {})         { listener.mouseWheelMove (mouseEvent (surface, {}, mods), wheelDelta (deltaY)); }
    };
}

TEST_F (GenericMouseListenerTest, dragAddsHalfThePixelsRightAndUpOverTheSensitivity)
{
    const struct { juce::ModifierKeys mods; float expected; } cases[] = {
        { {}, 0.1f },      // (10 + 20) * 0.5 / 150
        { shift, 0.01f },  // ten times finer
    };

    for (const auto& c : cases)
    {
        manager.setValue (Panner3D_X(), 0.0f);
        press ({ 50, 50 }, c.mods);
        drag ({ 55, 40 }, c.mods);   // in two steps: each counts from the previous event
        drag ({ 60, 30 }, c.mods);
        release ({ 60, 30 }, c.mods);
        // The raw modifier flags in the message show which case failed.
        EXPECT_NEAR (manager.getValue (Panner3D_X()), c.expected, 1.0e-5f) << c.mods.getRawFlags();
    }

    EXPECT_EQ (listener.clicks, 0);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (GenericMouseListenerTest, wheelStepsAgainstItsDeltaInItsOwnGesture)
{
    const struct { juce::ModifierKeys mods; float expected; } cases[] = {
        { {}, -0.25f / 1.5f },     // 150 * 0.01 per unit
        { shift, -0.25f / 150.0f },
    };

    for (const auto& c : cases)
    {
        manager.setValue (Panner3D_X(), 0.0f);
        const auto beginsBefore = host.begins (Panner3D_X());
        const auto looseBefore = host.writesOutsideGestures (Panner3D_X());
        // A positive delta lowers the value. With shift the step is 100 times smaller, dividing by
        // 150 instead of 1.5.
        wheel (0.25f, c.mods);
        EXPECT_NEAR (manager.getValue (Panner3D_X()), c.expected, 1.0e-5f);
        // Exactly one new gesture for each wheel step, and no write outside it.
        EXPECT_EQ (host.begins (Panner3D_X()), beginsBefore + 1);
        EXPECT_EQ (host.writesOutsideGestures (Panner3D_X()), looseBefore);
    }

    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (GenericMouseListenerTest, ctrlPressResetsInAGestureOfItsOwnAndOpensNoEditor)
{
    // Starts away from zero, so the reset to 0 is an actual write.
    manager.setValue (Panner3D_X(), 1.5f);
    const auto looseBefore = host.writesOutsideGestures (Panner3D_X());

    press ({ 10, 10 }, ctrl);
    EXPECT_FLOAT_EQ (manager.getValue (Panner3D_X()), 0.0f);
    EXPECT_EQ (host.writesOutsideGestures (Panner3D_X()), looseBefore);
    // The reset's gesture has already ended by the time the press opens its own gesture, which is
    // why only one remains open.
    EXPECT_EQ (host.begins (Panner3D_X()), 2);          // the reset's, then the press's
    EXPECT_EQ (host.openGestures (Panner3D_X()), 1);

    release ({ 10, 10 }, ctrl);
    // The value moved from 1.5 to 0, so the release is not a click.
    EXPECT_EQ (listener.clicks, 0);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (GenericMouseListenerTest, aReleaseThatLeftTheValueExactlyAsItWasIsAClick)
{
    // A press and release with no drag leaves the value exactly as it was, which counts as one
    // click.
    press ({ 10, 10 });
    release ({ 10, 10 });
    EXPECT_EQ (listener.clicks, 1);

    press ({ 10, 10 });
    drag ({ 30, 10 });
    // Dragging back to the start point restores the exact value, so this release is a click too.
    drag ({ 10, 10 });   // back to where it started
    release ({ 10, 10 });
    EXPECT_EQ (listener.clicks, 2);

    press ({ 10, 10 });
    drag ({ 30, 10 });
    release ({ 30, 10 });
    EXPECT_EQ (listener.clicks, 2);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (GenericMouseListenerTest, theGestureOfAPressEndsEvenWhenTheMouseIsBlockedMeanwhile)
{
    // Blocking after the press stops the drag from writing, so the value stays 0. The gesture the
    // press opened must still end at release.
    press ({ 10, 10 });
    listener.blocked = true;
    drag ({ 40, 10 });
    release ({ 40, 10 });

    EXPECT_FLOAT_EQ (manager.getValue (Panner3D_X()), 0.0f);
    EXPECT_EQ (listener.clicks, 0);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (GenericMouseListenerTest, anIdThatNamesNoParameterEditsNothing)
{
    // Runs every kind of input, first with an empty id and then with an id the manager does not
    // have. Panner3D_X must be left with no begins and no writes.
    for (const auto* id : { "", "Panner3D_Q" })
    {
        listener.paramId = id;
        press ({ 10, 10 }, ctrl);
        drag ({ 40, 0 });
        release ({ 40, 0 });
        wheel (1.0f);
    }

    EXPECT_EQ (listener.clicks, 0);
    EXPECT_EQ (host.begins (Panner3D_X()), 0);
    EXPECT_EQ (host.writes (Panner3D_X()), 0);
}
