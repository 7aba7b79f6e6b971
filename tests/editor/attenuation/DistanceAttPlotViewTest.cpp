/*
 * Drives DistanceAttPlotView through its handles with DesktopInput presses, drags and wheel steps
 * on a 1000 x 500 plot. It checks the curve path drawn, and the start and end distances that drags
 * and wheel steps write through the manager. It also checks that the handles hide while the curve
 * is off, and that the link carries a drag to the other plot. Automation set on another thread
 * must reach the plot only when messages are pumped. PlotTest holds a gain plot on a
 * ValueViewFixture's manager and host; PlotAutomationTest holds an EQ plot on a ProcessorFixture.
 * Across the plot, x runs from distance 0 to the maximum, and y from no attenuation at the top to
 * full at the bottom.
 */
#include "support/editor/DesktopInput.h"
#include "support/editor/HostAutomation.h"
#include "support/editor/ValueViewFixture.h"
#include "editor/attenuation/DistanceAttPlotView.h"
#include "support/MessagePump.h"

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    // The defaults: start 1, end 5.7157674 (beyond the farthest corner, 5.196152), Cosine.
    constexpr float maxDistance = 5.196152f;
    // The default end lies beyond the maximum distance, so its handle sits on the right edge at
    // the curve's height there.
    constexpr float defaultStart = 1.0f, defaultEnd = 5.7157674f;
    constexpr float startFraction = 0.19245f;      // 1 / 5.196152
    constexpr float endHeightAtEdge = 0.82778f;     // 1 - 0.17222, the factor at the corner

    // The plot size in pixels; handle positions are checked as fractions of it, with one pixel of
    // tolerance as 1 / width or 1 / height.
    constexpr int width = 1000, height = 500;

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    // Turns a handle's centre into fractions of the plot, to compare with distance / maxDistance
    // and with attenuation heights.
    juce::Point<float> fractionsOf (const juce::Component& handle)
    {
        const auto centre = handle.getBounds().toFloat().getCentre();
        return { centre.x / (float) width, centre.y / (float) height };
    }

    /** A point on the handle inside the plot: a handle on an edge lies half outside it. */
    juce::Point<int> pointOn (const juce::Component& handle)
    {
        // An end handle 12 wide centred on x = 1000 spans 994 to 1006; clipped to the plot that is
        // 994 to 1000, so the press lands at 997.
        return handle.getBounds().getIntersection ({ width, height }).getCentre();
    }

    /** The points of a path, in order. */
    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;

        // Takes each element's first end point; for the curve these are the start, the 129 samples
        // and the closing corner.
        for (juce::Path::Iterator i (path); i.next();)
            points.push_back ({ i.x1, i.y1 });

        return points;
    }

    struct PlotTest : klvtest::ValueViewFixture
    {
        PlotTest()
        {
            gain.setBounds (0, 0, width, height);
        }

        /** Drags a handle by an offset, from its centre. */
        void drag (juce::Component& handle, juce::Point<int> offset, juce::ModifierKeys mods = {})
        {
            // Press, a midway move, a final move, then release at the target, all with the same
            // modifiers.
            klvtest::DesktopInput input (gain);
            const auto from = pointOn (handle);
            input.press (from, mods);
            input.drag (from + offset / 2, mods);
            input.drag (from + offset, mods);
            input.release (from + offset, mods);
        }

        // false makes this the plot of the DistanceGainAtt parameters; the plots built with true
        // read and write the DistanceEqGainAtt ones.
        DistanceAttPlotView gain { manager, false };
    };
}

TEST_F (PlotTest, theDefaultsPutTheStartOnTheTopEdgeAndTheEndOnTheRightEdgeAtTheCurve)
{
    EXPECT_FLOAT_EQ (DistanceAttPlotView::getMaxDistance(), maxDistance);

    // The default start 1 is at x 1 / 5.196152 on the top edge; the end is at the right edge,
    // 0.82778 down.
    const struct { juce::Component& handle; juce::Point<float> fractions; } cases[] = {
        { gain.getStartHandle(), { startFraction, 0.0f } },
        { gain.getEndHandle(), { 1.0f, endHeightAtEdge } },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (fractionsOf (c.handle).x, c.fractions.x, 1.0f / width);
        EXPECT_NEAR (fractionsOf (c.handle).y, c.fractions.y, 1.0f / height);
        EXPECT_EQ (c.handle.getWidth(), 12);
        EXPECT_TRUE (c.handle.isVisible());
    }

    // From back to front: the plot, the end handle, the start handle.
    EXPECT_EQ (gain.getIndexOfChildComponent (&gain.getStartHandle()), 2);
    EXPECT_EQ (gain.getIndexOfChildComponent (&gain.getEndHandle()), 1);
}

TEST_F (PlotTest, theCurveIs129SamplesOfTheAttenuationFromTheCentreToTheCorner)
{
    auto points = pointsOf (gain.getPlot().curvePath);
    ASSERT_EQ (points.size(), 131u);                  // the start, 129 samples, the bottom right corner
    EXPECT_EQ (points.front(), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (points.back(), juce::Point<float> (1.0f, 1.0f));
    EXPECT_FLOAT_EQ (points[1 + 24].y, 0.0f);         // 24 / 128 lies within the start distance
    // Sample 128 lies at maxDistance, the corner, where the curve must reach the attenuation
    // height of the edge.
    EXPECT_NEAR (points[129].y, endHeightAtEdge, 1.0e-4f);

    // Linear from the centre to the corner: the diagonal.
    manager.setValue (DistanceGainAttCurve(), 1.0f);
    // With curve value 1, start 0 and end maxDistance, attenuation grows evenly from the centre to
    // the corner, so sample i must lie at height i / 128.
    manager.setValue (DistanceGainAttStart(), 0.0f);
    manager.setValue (DistanceGainAttEnd(), maxDistance);
    points = pointsOf (gain.getPlot().curvePath);

    for (int i = 0; i <= 128; ++i)
        EXPECT_NEAR (points[(size_t) i + 1].y, (float) i / 128.0f, 1.0e-4f) << i;

    // The fill is the region below the curve.
    EXPECT_TRUE (gain.getPlot().fillPath.contains (0.9f, 0.95f));
    EXPECT_FALSE (gain.getPlot().fillPath.contains (0.1f, 0.05f));
}

TEST_F (PlotTest, dragsMoveTheDistancesByThirtyPixelsPerUnitAndKeepTheStartBelowTheEnd)
{
    // 60 pixels at 30 pixels per unit is 2 units, so the start goes from 1 to 3.
    drag (gain.getStartHandle(), { 60, 0 });
    EXPECT_NEAR (manager.getValue (DistanceGainAttStart()), defaultStart + 2.0f, 1.0e-4f);

    // The end handle on the right edge moves with vertical drags: 30 pixels down takes one unit
    // off the end.
    drag (gain.getEndHandle(), { 0, 30 });
    EXPECT_NEAR (manager.getValue (DistanceGainAttEnd()), defaultEnd - 1.0f, 1.0e-4f);

    drag (gain.getEndHandle(), { 0, 300 });           // far down: stops just above the start
    // With the start now at 3, the end stops 0.0001 above it.
    EXPECT_NEAR (manager.getValue (DistanceGainAttEnd()), 3.0001f, 1.0e-4f);
    EXPECT_GT (manager.getValue (DistanceGainAttEnd()), manager.getValue (DistanceGainAttStart()));

    // Each drag opened and closed a host gesture, no start value was written outside one, and
    // these gain drags wrote nothing to the EQ start.
    EXPECT_TRUE (host.allGesturesEnded());
    EXPECT_EQ (host.writesOutsideGestures (DistanceGainAttStart()), 0);
    EXPECT_EQ (host.writes (DistanceEqGainAttStart()), 0);

    // The handles follow.
    EXPECT_NEAR (fractionsOf (gain.getStartHandle()).x, 3.0f / maxDistance, 1.0f / width);
}

TEST_F (PlotTest, wheelStepsCannotCrossStartAndEnd)
{
    manager.setValue (DistanceGainAttEnd(), 2.0f);
    klvtest::DesktopInput input (gain);

    // The cases build on each other. -0.3 asks +2 units, and 1 + 2 would pass the end at 2, so the
    // start stops at 1.9999. +0.3 then asks -2 and is held at 0. +0.45 asks -3 of the end at 2,
    // which stops 0.0001 above the start at 0.
    const struct { juce::Component& handle; float deltaY; const juce::String& id; float expected; } cases[] = {
        { gain.getStartHandle(), -0.3f, DistanceGainAttStart(), 1.9999f },    // +2 would pass the end
        { gain.getStartHandle(), 0.3f, DistanceGainAttStart(), 0.0f },
        { gain.getEndHandle(), 0.45f, DistanceGainAttEnd(), 0.0001f },       // -3 would pass the start
    };

    for (const auto& c : cases)
    {
        input.wheel (pointOn (c.handle), c.deltaY);
        EXPECT_NEAR (manager.getValue (c.id), c.expected, 1.0e-4f) << c.id << " " << c.deltaY;
        EXPECT_LT (manager.getValue (DistanceGainAttStart()), manager.getValue (DistanceGainAttEnd()));
    }

    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (PlotTest, curveOffHidesTheHandlesUntilACurveComesBack)
{
    // Curve value 2 is Off: the curve lies flat along the top edge and both handles hide.
    manager.setValue (DistanceGainAttCurve(), 2.0f);
    EXPECT_FALSE (gain.getStartHandle().isVisible());
    EXPECT_FALSE (gain.getEndHandle().isVisible());
    EXPECT_FLOAT_EQ (gain.getPlot().curvePath.getBounds().getY(), 0.0f);
    EXPECT_FLOAT_EQ (pointsOf (gain.getPlot().curvePath)[129].y, 0.0f);   // along the top edge

    // A plot built while the curve is off hides its handles from the start, not only on a change.
    DistanceAttPlotView createdWhileOff (manager, false);
    EXPECT_FALSE (createdWhileOff.getStartHandle().isVisible());

    // Curve value 0, the default Cosine, shows the handles again.
    manager.setValue (DistanceGainAttCurve(), 0.0f);
    EXPECT_TRUE (gain.getStartHandle().isVisible());
    EXPECT_TRUE (gain.getEndHandle().isVisible());
}

TEST_F (PlotTest, withTheLinkOnADragMovesTheSameHandleOfTheOtherPlot)
{
    DistanceAttPlotView eq (manager, true);
    eq.setBounds (0, 0, width, height);
    manager.setBoolValue (DistanceAttLink(), true);

    drag (gain.getStartHandle(), { 30, 0 }, shift);   // Shift changes nothing in a plot drag
    // 30 pixels is one unit, so the linked EQ start becomes 2, and the EQ plot's handle moves to 2
    // / maxDistance.
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttStart()), defaultStart + 1.0f, 1.0e-4f);
    EXPECT_NEAR (fractionsOf (eq.getStartHandle()).x, 2.0f / maxDistance, 1.0f / width);
}

namespace
{
    struct PlotAutomationTest : klvtest::ProcessorFixture
    {
        PlotAutomationTest()
        {
            eq.setBounds (0, 0, width, height);
        }

        DistanceAttPlotView eq { manager, true };
    };
}

TEST_F (PlotAutomationTest, automationFromAnotherThreadReachesThePlotOnTheMessageThreadWithoutHeapCalls)
{
    // Sets the EQ start to 2 and the curve to Off from a host thread and counts heap calls there,
    // which must be none; the plot must not change until messages are pumped.
    const auto heapCalls = klvtest::automateOnHostThread ({ { manager.getParameter (DistanceEqGainAttStart()), 2.0f },
                                                            { manager.getParameter (DistanceEqGainAttCurve()), 2.0f } });   // Off
    EXPECT_EQ (heapCalls, klvtest::AllocationCount {});
    EXPECT_TRUE (eq.getStartHandle().isVisible()) << "nothing changed on the automation's thread";
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return ! eq.getStartHandle().isVisible(); }));
    // The hidden handle has still been moved to the new start of 2.
    EXPECT_NEAR (fractionsOf (eq.getStartHandle()).x, 2.0f / maxDistance, 1.0f / width);
}
