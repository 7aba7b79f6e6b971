// Every view that edits with the mouse, pressed and dragged, then destroyed before the
// release (the editor closed, or a restored layout replacing the views under the mouse):
// the host must see every gesture ended and no write outside one.

#include "support/editor/DesktopInput.h"
#include "support/editor/ValueViewFixture.h"
#include "editor/values/AzimuthLabelView.h"
#include "editor/input/ChangeGesture.h"
#include "editor/attenuation/DistanceAttPlotView.h"
#include "editor/values/ElevationLabelView.h"
#include "editor/values/GenericLabelView.h"
#include "editor/panarea/LeftPanAreaView.h"
#include "editor/values/MasterGainSliderView.h"
#include "editor/values/RadianLabelView.h"
#include "editor/values/RadiusLabelView.h"
#include "editor/values/ScaleLabelView.h"
#include "editor/values/TranscodingQualitySlider.h"

#include <functional>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    // Box for every label. Its centre, (130, 115), is where centreOf presses those labels, inside
    // the 400 by 300 window.
    const juce::Rectangle<int> labelBox { 100, 100, 60, 30 };

    // Builds a label of the given type on the manager. Only a non-empty id is set as its "paramId"
    // property, so the azimuth, elevation and radius rows leave that property unset.
    template <typename Label>
    std::unique_ptr<juce::Component> label (ApvtsManager& manager, const juce::String& paramId)
    {
        auto view = std::make_unique<Label> (manager);

        if (paramId.isNotEmpty())
            view->setProperty ("paramId", paramId);

        view->setBounds (labelBox);
        return view;
    }

    // Builds any view from forwarded constructor arguments and places it at the given bounds
    // within its parent.
    template <typename View, typename... Args>
    std::unique_ptr<juce::Component> placed (juce::Rectangle<int> bounds, Args&&... args)
    {
        auto view = std::make_unique<View> (std::forward<Args> (args)...);
        view->setBounds (bounds);
        return view;
    }

    // getBounds is relative to the parent, so this is a point in the window's coordinates, which
    // is what the input presses.
    juce::Point<int> centreOf (juce::Component& view)  { return view.getBounds().getCentre(); }

    /** On a plot's handle, inside the plot: a handle on an edge lies half outside it. */
    juce::Point<int> onHandle (juce::Component& view, bool start)
    {
        // A dynamic_cast on a reference throws std::bad_cast for anything but a plot, so only plot
        // rows may press with onHandle.
        auto& plot = dynamic_cast<DistanceAttPlotView&> (view);
        const auto& handle = start ? plot.getStartHandle() : plot.getEndHandle();
        // The handle is clipped to the plot before its centre is taken, then shifted by the plot's
        // position into window coordinates. Example: a 20 px handle centred on x = 0 clips to
        // 0..10, so the press lands at x = 5.
        return handle.getBounds().getIntersection (plot.getLocalBounds()).getCentre() + plot.getPosition();
    }

    // One row of the table: how to build the view, where to press it and how far to drag it.
    struct EditingView
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component> (ApvtsManager&)> make;
        std::function<juce::Point<int> (juce::Component&)> pressPoint;
        // Total drag offset. The test stops halfway first, so the view receives two move events
        // before it is destroyed.
        juce::Point<int> dragBy;
        // Written to DistanceAttLink before the view is built, so the linked plot row drags both
        // curves.
        bool attenuationLinked = false;
    };

    // The single test below builds, presses, drags and destroys each row in turn. The gain handle
    // row presses at (20, 80) on its 40 by 200 slider.
    const EditingView editingViews[] {
        { "generic label", [] (ApvtsManager& m) { return label<GenericLabelView> (m, MasterGain()); }, centreOf, { 20, -20 } },
        { "radian label", [] (ApvtsManager& m) { return label<RadianLabelView> (m, Panner3D_YAW()); }, centreOf, { 20, -20 } },
        { "scale label", [] (ApvtsManager& m) { return label<ScaleLabelView> (m, Width()); }, centreOf, { 20, -20 } },
        { "azimuth label", [] (ApvtsManager& m) { return label<AzimuthLabelView> (m, {}); }, centreOf, { 20, -20 } },
        { "elevation label", [] (ApvtsManager& m) { return label<ElevationLabelView> (m, {}); }, centreOf, { 20, -20 } },
        { "radius label", [] (ApvtsManager& m) { return label<RadiusLabelView> (m, {}); }, centreOf, { 20, -20 } },
        { "gain handle", [] (ApvtsManager& m) { return placed<MasterGainSliderView> ({ 0, 0, 40, 200 }, m); },
          [] (juce::Component&) { return juce::Point<int> (20, 80); }, { 0, -20 } },
        { "order strip", [] (ApvtsManager& m) { return placed<TranscodingQualitySlider> ({ 100, 100, 180, 27 }, m); },
          centreOf, { -60, 0 } },
        { "gain plot start", [] (ApvtsManager& m) { return placed<DistanceAttPlotView> ({ 0, 0, 400, 200 }, m, false); },
          [] (juce::Component& v) { return onHandle (v, true); }, { 30, 0 } },
        { "EQ plot end, linked", [] (ApvtsManager& m) { return placed<DistanceAttPlotView> ({ 0, 0, 400, 200 }, m, true); },
          [] (juce::Component& v) { return onHandle (v, false); }, { -30, 0 }, true },
        { "2-D pan area", [] (ApvtsManager& m) { return placed<LeftPanAreaView> ({ 0, 0, 300, 300 }, m); },
          centreOf, { 50, -25 } },
    };

    using ChangeGestureTest = klvtest::ValueViewFixture;
}

// For each view, the press must open a gesture and leave it open through the drag. Destroying the
// view while the button is still down must then end that gesture without a write outside any
// gesture.
TEST_F (ChangeGestureTest, aViewDestroyedMidDragLeavesNoGestureOpenAndNoWriteOutsideOne)
{
    // Large enough for every view's bounds, the largest being the 400 by 200 plots.
    juce::Component window;
    window.setBounds (0, 0, 400, 300);
    klvtest::DesktopInput input { window };

    for (const auto& c : editingViews)
    {
        // Set on every pass so that the one linked row leaves no link behind for the rows after
        // it.
        manager.setBoolValue (DistanceAttLink(), c.attenuationLinked);
        manager.setPosition ({});   // the group's handle at the pan area's centre
        // The host's counts accumulate over the whole loop, so each pass compares against the
        // totals taken just before it.
        const auto beginsBefore = host.allBegins();
        const auto looseBefore = host.allWritesOutsideGestures();

        auto view = c.make (manager);
        window.addAndMakeVisible (*view);
        const auto from = c.pressPoint (*view);

        input.press (from);
        input.drag (from + c.dragBy / 2);
        input.drag (from + c.dragBy);
        EXPECT_GT (host.allBegins(), beginsBefore) << c.name << ": the press opens a gesture";
        EXPECT_FALSE (host.allGesturesEnded()) << c.name << ": the drag is still under way";

        // Destroying the view is the case under test: its destructor alone must end the gesture
        // that the press opened.
        view.reset();

        EXPECT_TRUE (host.allGesturesEnded()) << c.name;
        EXPECT_EQ (host.allWritesOutsideGestures(), looseBefore) << c.name;
        // The release reaches a window whose view is gone. It comes after the checks, so they see
        // only what the destruction did.
        input.release (from + c.dragBy);
    }
}

// A wheel step on the end handle of a linked gain plot must also write the EQ end, in exactly one
// gesture opened and ended around that step.
TEST_F (ChangeGestureTest, aWheelStepOnALinkedPlotWritesBothKindsInsideTheirGestures)
{
    DistanceAttPlotView gain { manager, false };
    gain.setBounds (0, 0, 400, 200);
    klvtest::DesktopInput input { gain };
    // The link is turned on after the plot is built, so the plot must read it from the manager
    // when the wheel event arrives.
    manager.setBoolValue (DistanceAttLink(), true);
    const auto looseBefore = host.allWritesOutsideGestures();

    input.wheel (onHandle (gain, false), 0.5f);

    EXPECT_GT (host.writes (DistanceEqGainAttEnd()), 0);
    EXPECT_EQ (host.begins (DistanceEqGainAttEnd()), 1);
    EXPECT_EQ (host.allWritesOutsideGestures(), looseBefore);
    EXPECT_TRUE (host.allGesturesEnded());
}

// The drag starts with the link off, so the EQ start curve is outside its gesture. When the host
// turns the link on partway through, the EQ start must join the drag's gesture: begun once,
// written only inside it, and ended at release.
TEST_F (ChangeGestureTest, aLinkSwitchedOnByTheHostMidDragBringsTheOtherCurveIntoTheDragsGesture)
{
    DistanceAttPlotView gain { manager, false };
    gain.setBounds (0, 0, 400, 200);
    klvtest::DesktopInput input { gain };
    manager.setBoolValue (DistanceAttLink(), false);
    const auto from = onHandle (gain, true);

    input.press (from);
    input.drag (from + juce::Point<int> (15, 0));
    EXPECT_EQ (host.begins (DistanceEqGainAttStart()), 0);

    manager.setBoolValue (DistanceAttLink(), true);
    input.drag (from + juce::Point<int> (30, 0));
    input.drag (from + juce::Point<int> (40, 0));
    EXPECT_GT (host.writes (DistanceEqGainAttStart()), 0);
    EXPECT_EQ (host.openGestures (DistanceEqGainAttStart()), 1);
    input.release (from + juce::Point<int> (40, 0));

    EXPECT_EQ (host.begins (DistanceEqGainAttStart()), 1);
    EXPECT_EQ (host.writesOutsideGestures (DistanceEqGainAttStart()), 0);
    EXPECT_EQ (host.writesOutsideGestures (DistanceGainAttStart()), 0);
    EXPECT_TRUE (host.allGesturesEnded());
}

// Width is begun once by the constructor and twice by begin, giving 3 begins, while Height is
// begun only once. The second begin must end the first before reopening, so Width never has two
// gestures open at the same time.
TEST_F (ChangeGestureTest, aGestureEndsOnceWhetherEndedOrDestroyedAndANewOneEndsTheOldFirst)
{
    {
        ChangeGesture gesture (manager, { Width(), Height() });
        EXPECT_EQ (host.openGestures (Width()), 1);
        EXPECT_EQ (host.openGestures (Height()), 1);
        gesture.end();
        // A second end must change nothing, because the first end already closed both parameters.
        gesture.end();
        EXPECT_TRUE (host.allGesturesEnded());

        // Reopens the gesture on Width only, since Height is not listed this time.
        gesture.begin (manager, { Width() });
        gesture.begin (manager, { Width() });   // never two gestures open on one parameter
        EXPECT_EQ (host.openGestures (Width()), 1);
    }

    // Leaving the scope destroys the gesture, and its destructor must end the gesture still open
    // on Width.
    EXPECT_TRUE (host.allGesturesEnded());
    EXPECT_EQ (host.begins (Width()), 3);
    EXPECT_EQ (host.begins (Height()), 1);
}
