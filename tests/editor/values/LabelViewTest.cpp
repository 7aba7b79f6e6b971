/*
 * Drives the value labels the way a user would, through clicks, drags, the wheel and the text
 * editor a click opens, and checks the parameters the manager ends with and the gestures the host
 * recorded. Shown places a label where DesktopInput can reach it and wraps typing: select all,
 * insert, then leave with Return or Escape and wait until editing ends. The generic, radian and
 * scale labels are bound to one parameter by paramId, while the azimuth, elevation and radius
 * labels edit the group's position. A shared helper runs every kind against text that is not a
 * finite number.
 */
#include "editor/values/AzimuthLabelView.h"
#include "editor/values/ElevationLabelView.h"
#include "editor/values/GenericLabelView.h"
#include "editor/values/RadianLabelView.h"
#include "editor/values/RadiusLabelView.h"
#include "editor/values/ScaleLabelView.h"
#include "support/editor/DesktopInput.h"
#include "support/editor/ValueViewFixture.h"
#include "support/MessagePump.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    // Ctrl held on a click resets the value, to 0 for MasterGain and the azimuth and to 1 for the
    // scales, and opens no editor.
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    // The middle of the 60 by 30 label.
    const juce::Point<int> centre { 30, 15 };

    float degrees (float radians)  { return radians * 180.0f / juce::MathConstants<float>::pi; }
    float radians (float degrees)  { return degrees * juce::MathConstants<float>::pi / 180.0f; }

    /** A label in a window of its own, as the script places one. */
    template <typename Label>
    struct Shown
    {
        // paramId is set only when given, so a Shown made without one has none, as the spherical
        // labels use.
        Shown (ApvtsManager& manager, const juce::String& paramId = {}) : label (manager)
        {
            if (paramId.isNotEmpty())
                label.setProperty ("paramId", paramId);

            label.setBounds (100, 100, 60, 30);
        }

        juce::TextEditor* editor()  { return label.getLabel().getCurrentTextEditor(); }

        /** Replaces the text like a user selecting all and typing, then leaves with the key. */
        void type (const juce::String& text, int keyCode)
        {
            input.click (centre);
            // A fatal assertion here returns only from this helper; the calling test goes on with
            // its next step.
            ASSERT_NE (editor(), nullptr) << "a click without change opens the editor";
            // Selecting all first makes the typed text replace the shown text rather than join it.
            editor()->selectAll();
            editor()->insertTextAtCaret (text);
            leaveWith (keyCode);
        }

        void leaveWith (int keyCode)
        {
            editor()->keyPressed (juce::KeyPress (keyCode));
            // Leaving the editor may finish on a later message, so messages are pumped until the
            // label reports it is no longer editing.
            ASSERT_TRUE (klvtest::pumpMessagesUntil ([this] { return ! label.isEditing(); })) << "the editor stays open";
        }

        // Declared before input, which is built from it: members are constructed in declaration
        // order.
        Label label;
        klvtest::DesktopInput input { label };
    };

    using LabelViewTest = klvtest::ValueViewFixture;
}

TEST_F (LabelViewTest, typedTextSetsTheParameterInItsOwnUnit)
{
    const struct { const char* typed; int key; float expectedDb; } cases[] = {
        { "-6dB", juce::KeyPress::returnKey, -6.0f },
        { "abc", juce::KeyPress::escapeKey, 0.0f },    // Escape commits like Return; no number reads 0
        { "20", juce::KeyPress::returnKey, 12.0f },    // the top of the range
    };

    Shown<GenericLabelView> shown (manager, MasterGain());

    for (const auto& c : cases)
    {
        // Reset to 3 dB before each case, so each expected value comes from the typing alone;
        // these resets are the three writes outside gestures checked below.
        manager.setValue (MasterGain(), 3.0f);
        shown.type (c.typed, c.key);
        EXPECT_NEAR (manager.getValue (MasterGain()), c.expectedDb, 1.0e-4f) << c.typed;
    }

    // The typed values are written inside gestures, and all of them have ended once each editor
    // closed.
    EXPECT_TRUE (host.allGesturesEnded());
    EXPECT_EQ (host.writesOutsideGestures (MasterGain()), 3);   // only the test's own writes
}

TEST_F (LabelViewTest, theTextFollowsTheParameterExceptWhileEditing)
{
    Shown<GenericLabelView> shown (manager, MasterGain());
    manager.setValue (MasterGain(), -6.0f);
    // The text shows one decimal and the unit, so -6 reads "-6.0dB".
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return shown.label.getLabel().getText() == "-6.0dB"; }));

    shown.input.click (centre);
    manager.setValue (MasterGain(), 2.0f);
    // The open editor keeps the text it opened with while the parameter changes underneath it.
    klvtest::pumpMessages (100);
    EXPECT_EQ (shown.editor()->getText(), "-6.0dB");
    // Leaving with the text unchanged writes nothing, so the label then shows the new value of 2
    // dB.
    shown.leaveWith (juce::KeyPress::escapeKey);
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return shown.label.getLabel().getText() == "2.0dB"; }));
}

TEST_F (LabelViewTest, openingAndClosingTheEditorWithoutTypingWritesNothing)
{
    Shown<GenericLabelView> shown (manager, MasterGain());
    manager.setValue (MasterGain(), -6.04f);
    ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return shown.label.getLabel().getText() == "-6.0dB"; }));
    // -6.04 shows as "-6.0dB": a label that wrote back its shown text would move the value to
    // -6.0, which the checks below would catch.
    const auto writesBefore = host.writes (MasterGain());

    for (auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        shown.input.click (centre);
        shown.leaveWith (key);
    }

    EXPECT_EQ (host.writes (MasterGain()), writesBefore);
    EXPECT_NEAR (manager.getValue (MasterGain()), -6.04f, 1.0e-5f);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (LabelViewTest, aCtrlClickResetsAndOpensNoEditor)
{
    Shown<GenericLabelView> shown (manager, MasterGain());
    manager.setValue (MasterGain(), -6.0f);

    shown.input.click (centre, ctrl);

    EXPECT_FLOAT_EQ (manager.getValue (MasterGain()), 0.0f);
    EXPECT_FALSE (shown.label.isEditing());
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (LabelViewTest, mouseEditingIsOffWhileTheEditorIsOpen)
{
    Shown<GenericLabelView> shown (manager, MasterGain());
    shown.input.click (centre);
    ASSERT_TRUE (shown.label.isEditing());
    const auto writesBefore = host.writes (MasterGain());

    shown.input.wheel (centre, 1.0f);

    EXPECT_EQ (host.writes (MasterGain()), writesBefore);
    // The click that opened the editor began the only gesture; the wheel began none.
    EXPECT_EQ (host.begins (MasterGain()), 1);   // the click's own gesture
    shown.leaveWith (juce::KeyPress::escapeKey);
}

TEST_F (LabelViewTest, anIdThatNamesNoParameterShowsNothingAndEditsNothing)
{
    for (const auto* id : { "", "MasterGian" })
    {
        Shown<GenericLabelView> shown (manager, id);
        klvtest::pumpMessages (100);
        // Unlike a bound label, which gets its text once messages are pumped, this one stays
        // empty.
        EXPECT_EQ (shown.label.getLabel().getText(), "");

        // Every kind of input in turn: reset, drag, wheel and a plain click.
        shown.input.click (centre, ctrl);
        shown.input.press (centre);
        shown.input.drag (centre + juce::Point<int> (30, -30));
        shown.input.release (centre + juce::Point<int> (30, -30));
        shown.input.wheel (centre, 1.0f);
        shown.input.click (centre);
        EXPECT_FALSE (shown.label.isEditing()) << id;
    }

    // None of that input began a gesture on MasterGain either.
    EXPECT_EQ (host.begins (MasterGain()), 0);
}

TEST_F (LabelViewTest, rotationLabelsWorkInDegreesAndWrapAroundTheCircle)
{
    Shown<RadianLabelView> shown (manager, Panner3D_YAW());
    manager.setValue (Panner3D_YAW(), radians (170.0f));

    shown.input.press (centre);
    shown.input.drag (centre + juce::Point<int> (40, 0));   // 40 * 0.5 / 50 = 0.4 rad
    shown.input.release (centre + juce::Point<int> (40, 0));
    // 0.4 rad is about 22.92 degrees, and 170 + 22.92 = 192.92 lies past 180, so the yaw wraps to
    // 192.92 - 360 = -167.08.
    EXPECT_NEAR (degrees (manager.getValue (Panner3D_YAW())), -167.08f, 0.01f);

    manager.setValue (Panner3D_YAW(), 0.0f);
    shown.input.wheel (centre, 0.5f);   // a radian per unit
    // A positive wheel amount lowered the yaw here, by 0.5 for 0.5.
    EXPECT_NEAR (manager.getValue (Panner3D_YAW()), -0.5f, 1.0e-5f);

    shown.type ("270", juce::KeyPress::returnKey);   // not wrapped: the range's top
    // Typed text is clamped to the range rather than wrapped: 270 degrees would wrap to -90 but
    // gives pi.
    EXPECT_NEAR (manager.getValue (Panner3D_YAW()), juce::MathConstants<float>::pi, 1.0e-5f);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (LabelViewTest, scaleLabelsKeepLinkedScalesEqual)
{
    Shown<ScaleLabelView> shown (manager, Width());
    // With the link on, a change to Width is carried to Height too.
    manager.setBoolValue (WidthHeightLink(), true);

    shown.type ("2", juce::KeyPress::returnKey);
    EXPECT_NEAR (manager.getValue (Width()), 2.0f, 1.0e-5f);
    EXPECT_NEAR (manager.getValue (Height()), 2.0f, 1.0e-5f);

    shown.input.press (centre);
    shown.input.drag (centre + juce::Point<int> (0, -30));   // 30 * 0.5 / 150
    shown.input.release (centre + juce::Point<int> (0, -30));
    // 30 px up adds 0.1, so 2 becomes 2.1 on both scales.
    EXPECT_NEAR (manager.getValue (Width()), 2.1f, 1.0e-5f);
    EXPECT_NEAR (manager.getValue (Height()), 2.1f, 1.0e-5f);

    shown.input.click (centre, ctrl);   // the reset goes through the link too
    EXPECT_NEAR (manager.getValue (Width()), 1.0f, 1.0e-5f);
    EXPECT_NEAR (manager.getValue (Height()), 1.0f, 1.0e-5f);

    // Depth is not linked here and keeps 1.
    EXPECT_FLOAT_EQ (manager.getValue (Depth()), 1.0f);
    // The linked writes to Height happen inside gestures too, like Width's own.
    EXPECT_EQ (host.writesOutsideGestures (Width()), 0);
    EXPECT_EQ (host.writesOutsideGestures (Height()), 0);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (LabelViewTest, sphericalLabelsEditTheGroupPosition)
{
    Shown<AzimuthLabelView> azimuth (manager);
    Shown<RadiusLabelView> radius (manager);
    radius.label.setTopLeftPosition (200, 100);
    manager.setPosition ({ 0.0, 1.0, 0.0 });

    azimuth.type ("90", juce::KeyPress::returnKey);
    EXPECT_NEAR (manager.getAzimuth(), juce::MathConstants<float>::halfPi, 1.0e-3f);

    azimuth.type ("200", juce::KeyPress::returnKey);   // wrapped to -160 degrees
    EXPECT_NEAR (degrees (manager.getAzimuth()), -160.0f, 0.05f);

    manager.setPosition ({ 1.0, 1.0, 1.0 });
    // (1, 1, 1) has radius sqrt(3) = 1.7320508; the wait lets the radius label catch up before it
    // is typed into.
    ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return std::abs (manager.getRadius() - 1.7320508f) < 1.0e-3f; }));
    // Typed 10 is more than the position allows along (1, 1, 1), which stops at (3, 3, 3) with
    // radius sqrt(27) = 5.196152.
    radius.type ("10", juce::KeyPress::returnKey);   // the largest radius: towards a corner, the corner
    EXPECT_NEAR (manager.getRadius(), 5.196152f, 1.0e-3f);

    radius.input.press (centre);
    radius.input.drag (centre + juce::Point<int> (0, 50));   // 50 px down: -0.5
    radius.input.release (centre + juce::Point<int> (0, 50));
    // Dragging down lowers the radius by 0.01 per pixel: 50 px takes 5.196152 to 4.696152.
    EXPECT_NEAR (manager.getRadius(), 4.696152f, 1.0e-3f);

    radius.input.wheel (centre, 0.5f);   // 0.4 per unit
    // A wheel amount of 0.5 at 0.4 per unit lowers it by 0.2, to 4.496152.
    EXPECT_NEAR (manager.getRadius(), 4.496152f, 1.0e-3f);

    const auto positionGestures = host.begins (Panner3D_X());
    azimuth.input.click (centre, ctrl);
    EXPECT_NEAR (manager.getAzimuth(), 0.0f, 1.0e-3f);
    // The reset writes the position as one gesture, counted here on Panner3D_X.
    EXPECT_EQ (host.begins (Panner3D_X()), positionGestures + 1);
    EXPECT_FALSE (azimuth.label.isEditing());
    EXPECT_TRUE (host.allGesturesEnded());
}

namespace
{
    /** Types each text that is not a finite number into a label of one kind, then drags it. */
    template <typename Label>
    void expectNonFiniteTextRefused (ApvtsManager& manager, const klvtest::GestureRecorder& host, const juce::String& paramId,
                                     const juce::StringArray& writtenIds)
    {
        Shown<Label> shown (manager, paramId);
        // Sums the host's writes over every id the label may touch, so a write to any of them
        // shows.
        const auto allWrites = [&]
        {
            int total = 0;

            for (const auto& id : writtenIds)
                total += host.writes (id);

            return total;
        };

        // A bound label's text arrives after messages are pumped; the checks below compare with
        // that shown text.
        ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return shown.label.getLabel().getText().isNotEmpty(); }));
        const auto shownBefore = shown.label.getLabel().getText();
        const auto writesBefore = allWrites();

        // "1e999" is beyond the range of a double, so it cannot read as a finite number either.
        for (const auto* text : { "nan", "inf", "-inf", "1e999" })
        {
            shown.type (text, juce::KeyPress::returnKey);
            EXPECT_EQ (allWrites(), writesBefore) << paramId << " " << text;
            // The label must go back to its earlier text, not keep showing the refused one.
            EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return shown.label.getLabel().getText() == shownBefore; }))
                << paramId << " " << text << " shows " << shown.label.getLabel().getText();
        }

        shown.input.press (centre);
        shown.input.drag (centre + juce::Point<int> (20, -20));
        shown.input.release (centre + juce::Point<int> (20, -20));
        // A refused text must not leave the label stuck: a drag afterwards still writes and
        // changes the text.
        EXPECT_GT (allWrites(), writesBefore) << paramId << ": a drag still edits";
        EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return shown.label.getLabel().getText() != shownBefore; })) << paramId;
        EXPECT_TRUE (host.allGesturesEnded());
    }
}

TEST_F (LabelViewTest, aTypedValueThatIsNotAFiniteNumberWritesNothingAndLeavesTheLabelWorking)
{
    // Set before the labels are made, so each one has a value to show and the helper's wait for
    // non-empty text ends.
    manager.setPosition ({ 1.0, 1.0, 0.5 });
    const auto position = positionIds();

    // The spherical labels take no paramId and are judged by writes to the position's ids; the
    // scale label by all the scale ids, since a link may carry its write.
    const struct { const char* kind; std::function<void()> check; } kinds[] = {
        { "generic", [&] { expectNonFiniteTextRefused<GenericLabelView> (manager, host, MasterGain(), { MasterGain() }); } },
        { "generic position", [&] { expectNonFiniteTextRefused<GenericLabelView> (manager, host, Panner3D_X(), { Panner3D_X() }); } },
        { "radian", [&] { expectNonFiniteTextRefused<RadianLabelView> (manager, host, Panner3D_YAW(), { Panner3D_YAW() }); } },
        { "scale", [&] { expectNonFiniteTextRefused<ScaleLabelView> (manager, host, Width(), scaleIds()); } },
        { "azimuth", [&] { expectNonFiniteTextRefused<AzimuthLabelView> (manager, host, {}, position); } },
        { "elevation", [&] { expectNonFiniteTextRefused<ElevationLabelView> (manager, host, {}, position); } },
        { "radius", [&] { expectNonFiniteTextRefused<RadiusLabelView> (manager, host, {}, position); } },
    };

    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.kind);
        k.check();
    }
}

TEST_F (LabelViewTest, theSphericalCoordinatesRefuseValuesThatAreNotFinite)
{
    manager.setPosition ({ 1.0, 1.0, 0.5 });
    const auto before = manager.getPosition();
    // Exact comparison: a refused value must leave each coordinate untouched, not merely near
    // where it was.
    const auto unchanged = [&] { const auto p = manager.getPosition(); return p.x == before.x && p.y == before.y && p.z == before.z; };
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    // Each of the three setters is called through a member pointer with NaN, +inf and -inf.
    for (auto set : { &ApvtsManager::setAzimuth, &ApvtsManager::setElevation, &ApvtsManager::setRadius })
        for (auto value : { nan, inf, -inf })
            (manager.*set) (value);

    EXPECT_TRUE (unchanged());
    EXPECT_TRUE (std::isfinite (manager.getAzimuth()) && std::isfinite (manager.getElevation()) && std::isfinite (manager.getRadius()));

    manager.setAzimuth (juce::MathConstants<float>::halfPi);   // and the coordinates still move the group
    EXPECT_NEAR (manager.getAzimuth(), juce::MathConstants<float>::halfPi, 1.0e-3f);
}
