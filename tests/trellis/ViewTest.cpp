/*
 * Tests trellis::View, a component whose look and behaviour come from a property bag filled by
 * setProperty. Painting tests set colours, borders, paths and opacity, render the view with
 * klvtest::render and check chosen pixels. Property, transform and event tests cover storage
 * order, click-interception modes, when transforms take effect, and how ScriptCallback functions
 * receive mouse, key and measure events. RootView is a View that is also the tree root; it records
 * the keys forwarded to it and the script errors reported to it, so tests can see what reaches the
 * top of a tree.
 */
#include "MouseEvents.h"
#include "RecordingLogger.h"
#include "Rendering.h"
#include "ScriptCallback.h"
#include "trellis/View.h"
#include "trellis/ViewTreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace
{
using trellis::View;
using klvtest::ScriptCallback;
using klvtest::mouseEventAt;
using klvtest::expectPixel;
using klvtest::render;

// Builds an array var from a brace list for transform values.
juce::var array (std::initializer_list<juce::var> items)
{
    return juce::Array<juce::var> (items);
}

struct RootView : View, trellis::ViewTreeRoot
{
    // Records each key that bubbles up and returns false, so tests see unhandled keys without the
    // root consuming them.
    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.push_back (key);
        return false;
    }

    void reportScriptError (const juce::String& eventName, const juce::String& message) override
    {
        // Joins event name and message in the form the error test's expected strings use.
        errors.add (eventName + ": " + message);
    }

    std::vector<juce::KeyPress> keys;
    juce::StringArray errors;
};

TEST (ViewPainting, BackgroundNeedsAnOpaqueEightDigitColour)
{
    View view;
    view.setBounds (0, 0, 10, 10);

    // Six hex digits give no colour, so nothing is painted; with eight digits, a leading # is
    // accepted.
    view.setProperty ("background-color", "ff0000");
    expectPixel (render (view), 5, 5, juce::Colours::transparentBlack);

    view.setProperty ("background-color", "#ffff0000");
    expectPixel (render (view), 5, 5, juce::Colours::red);
}

TEST (ViewPainting, RoundedBorderClipsTheBackground)
{
    View view;
    view.setBounds (0, 0, 100, 60);
    view.setProperty ("background-color", "ff0000ff");
    view.setProperty ("border-color", "ffff0000");
    view.setProperty ("border-width", 4.0);
    view.setProperty ("border-radius", "50%");
    const auto image = render (view);

    // The 4-pixel stroke is centred on an outline inset by 2, which is why rows 1 and 3 fall on
    // opposite halves of it.
    expectPixel (image, 50, 30, juce::Colours::blue);
    expectPixel (image, 50, 1, juce::Colours::red);  // outer half of the stroke
    expectPixel (image, 50, 3, juce::Colours::blue); // inner half, painted over
    // Corner size 28: the corners lie outside the outline.
    expectPixel (image, 5, 5, juce::Colours::transparentBlack);
    expectPixel (image, 94, 54, juce::Colours::transparentBlack);
    expectPixel (image, 30, 30, juce::Colours::blue);
}

TEST (ViewPainting, CornerSizeIsPercentOfTheBorderBoxOrANumber)
{
    struct Case { juce::var radius; int transparentUpTo; };
    // 100 x 100 with border 2: the border box starts at 1 and is 98 wide, so 50% is 49;
    // along the diagonal a corner of size r leaves 0.29 × r outside the outline.
    const Case cases[] = { { "12.5 %", 3 }, { "50", 14 }, { 50.0, 14 }, { "50%", 13 }, { 0.0, -1 } };

    // Worked case: "12.5 %" is 12.5% of 98, about 12.3, so about 3.6 pixels along the diagonal
    // past 1 lie outside the outline: (3,3) is clear and (6,6) is lime. The string "50" gives the
    // same corner as the number 50. With radius 0 the corners are square, so only the lime check
    // at (2,2) runs.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.radius.toString());
        View view;
        view.setBounds (0, 0, 100, 100);
        view.setProperty ("background-color", "ff00ff00");
        view.setProperty ("border-color", "00000000"); // an invisible stroke, only the clip shows
        view.setProperty ("border-width", 2.0);
        view.setProperty ("border-radius", c.radius);
        const auto image = render (view);

        // A negative limit means no transparent corner is expected.
        if (c.transparentUpTo >= 0)
            expectPixel (image, c.transparentUpTo, c.transparentUpTo, juce::Colours::transparentBlack);

        expectPixel (image, c.transparentUpTo + 3, c.transparentUpTo + 3, juce::Colours::lime);
    }
}

TEST (ViewPainting, BorderNeedsBothColourAndWidth)
{
    // With only a colour or only a width, no border is drawn and the radius clips nothing, so the
    // corner pixel stays blue.
    const std::pair<const char*, juce::var> halves[] = { { "border-color", "ffff0000" }, { "border-width", 4.0 } };

    for (const auto& [property, value] : halves)
    {
        SCOPED_TRACE (property);
        View view;
        view.setBounds (0, 0, 20, 20);
        view.setProperty ("background-color", "ff0000ff");
        view.setProperty ("border-radius", 10.0);
        view.setProperty (property, value);

        expectPixel (render (view), 0, 0, juce::Colours::blue);
    }
}

TEST (ViewPainting, BorderPathClipsWithOrWithoutAStroke)
{
    View view;
    view.setBounds (0, 0, 100, 60);
    view.setProperty ("background-color", "ff0000ff");
    // The path clips the background; (50,25) lies on its right edge and comes out transparent
    // while nothing strokes it.
    view.setProperty ("border-path", "M 0 0 L 50 0 L 50 50 L 0 50 Z");

    auto image = render (view);
    expectPixel (image, 25, 25, juce::Colours::blue);
    expectPixel (image, 75, 25, juce::Colours::transparentBlack);
    expectPixel (image, 50, 25, juce::Colours::transparentBlack);

    view.setProperty ("border-color", "ffff0000");
    image = render (view);
    expectPixel (image, 25, 25, juce::Colours::blue);
    expectPixel (image, 75, 25, juce::Colours::transparentBlack);
    // The default 1-pixel stroke straddles x = 50; only its outer half stays red.
    const auto edge = image.getPixelAt (50, 25);
    EXPECT_GT (edge.getRed(), 100);
    EXPECT_GT (edge.getAlpha(), 100);
}

TEST (ViewPainting, OpacityFadesTheWholeView)
{
    View view;
    view.setBounds (0, 0, 10, 10);
    view.setProperty ("background-color", "ffffffff");

    view.setProperty ("opacity", 0.5);
    // Opacity becomes the component alpha, so the whole rendered view fades: 0.5 of 255 is about
    // 128.
    EXPECT_NEAR (view.getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_NEAR (render (view).getPixelAt (5, 5).getAlpha(), 128, 2);

    // A numeric string is read as a number and clamped to 1.
    view.setProperty ("opacity", "3");
    EXPECT_FLOAT_EQ (view.getAlpha(), 1.0f);
    EXPECT_EQ (render (view).getPixelAt (5, 5).getAlpha(), 255);
}

TEST (ViewProperties, AllAreStoredInFirstSetOrder)
{
    View view;
    view.setProperty ("b", 1.0);
    view.setProperty ("a", "x");
    // Setting b again updates its value but not its position in the bag.
    view.setProperty ("b", 2.0);

    ASSERT_EQ (view.getProps().size(), 2);
    EXPECT_EQ (view.getProps().getName (0), juce::Identifier ("b"));
    EXPECT_EQ ((double) view.getProps()["b"], 2.0);
    EXPECT_EQ (view.getProps()["a"], juce::var ("x"));
}

TEST (ViewProperties, InterceptClickEventsModes)
{
    struct Case { juce::var mode; bool onThis, onChildren; };
    // Modes: 0 neither, 1 both, 2 this view only, 3 children only; 7 acts as both, 2.9 as 2, and
    // the string "3" as 3.
    const Case cases[] = { { 0.0, false, false }, { 1.0, true, true }, { 2.0, true, false }, { 3.0, false, true },
                           { 7.0, true, true }, { 2.9, true, false }, { "3", false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode.toString());
        View view;
        view.setProperty ("interceptClickEvents", c.mode);

        bool onThis = false, onChildren = false;
        view.getInterceptsMouseClicks (onThis, onChildren);
        EXPECT_EQ (onThis, c.onThis);
        EXPECT_EQ (onChildren, c.onChildren);
    }
}

TEST (ViewProperties, RefIdAndKeyFocusActWhenSet)
{
    View view;
    EXPECT_FALSE (view.getWantsKeyboardFocus());

    // The number 42 comes back as the refId string "42", and any onKeyPress value, even a
    // non-function, turns on keyboard focus.
    view.setProperty ("refId", 42);
    view.setProperty ("onKeyPress", 0.0);

    EXPECT_EQ (view.getRefId(), "42");
    EXPECT_TRUE (view.getWantsKeyboardFocus());
}

TEST (ViewProperties, EachViewHasItsOwnId)
{
    View a, b;
    EXPECT_NE (a.getViewId(), b.getViewId());
    EXPECT_FALSE (a.getViewId().isNull());
}

TEST (ViewTransform, LastPresentTransformWins)
{
    const juce::Rectangle<float> box (10.0f, 20.0f, 40.0f, 30.0f);

    struct Case { std::vector<std::pair<const char*, juce::var>> props; juce::AffineTransform expected; };
    // Precedence follows the property names, not the order they were set: translate wins over
    // rotate, scaleX over scaleY, and scale-pivot over scale. Rotation pivots on the box centre,
    // 10 + 40/2 = 30 and 20 + 30/2 = 35. scale-translate scales first and then translates, and a
    // zero scale factor leaves the identity.
    const Case cases[] = {
        { { { "transform-rotate", 0.5 } }, juce::AffineTransform::rotation (0.5f, 30.0f, 35.0f) },
        { { { "transform-translate", array ({ 3.0, 4.0 }) }, { "transform-rotate", 0.5 } }, juce::AffineTransform::translation (3.0f, 4.0f) },
        { { { "transform-scaleY", 2.0 }, { "transform-scaleX", 3.0 } }, juce::AffineTransform::scale (3.0f, 1.0f) },
        { { { "transform-scale", array ({ 2.0, 0.5 }) } }, juce::AffineTransform::scale (2.0f, 0.5f) },
        { { { "transform-scale-translate", array ({ 2.0, 3.0, 5.0, 6.0 }) } }, juce::AffineTransform::scale (2.0f, 3.0f).translated (5.0f, 6.0f) },
        { { { "transform-scale-pivot", array ({ 2.0, 2.0, 10.0, 10.0 }) }, { "transform-scale", array ({ 4.0, 4.0 }) } },
          juce::AffineTransform::scale (2.0f, 2.0f, 10.0f, 10.0f) },
        // Values that are no transform leave the earlier one in force.
        { { { "transform-scaleX", 2.0 }, { "transform-scale", array ({ 4.0 }) } }, juce::AffineTransform::scale (2.0f, 1.0f) },
        { { { "transform-scaleX", 2.0 }, { "transform-scale-pivot", "2 2 0 0" } }, juce::AffineTransform::scale (2.0f, 1.0f) },
        { { { "transform-scale", array ({ 0.0, 1.0 }) } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.props.front().first);
        View view;

        for (const auto& [name, value] : c.props)
            view.setProperty (name, value);

        // The transform is built only once bounds are set, since the rotation pivot depends on the
        // box.
        EXPECT_TRUE (view.getTransform().isIdentity()) << "applied before layout";
        view.setFloatBounds (box);
        EXPECT_EQ (view.getCachedFloatBounds(), box);
        EXPECT_EQ (view.getTransform(), c.expected);
    }
}

TEST (ViewTransform, ArraysOfTheWrongShapeAreReportedWhenSet)
{
    // Arrays of the wrong length are logged with the expected count; an extra element (three for
    // scale) and a non-number for scaleX are taken without a log line.
    const struct { const char* name; juce::var value; const char* report; } cases[] = {
        { "transform-scale", 2.0, "Expected an array of 2 numbers" },
        { "transform-translate", array ({ 3.0 }), "Expected an array of 2 numbers" },
        { "transform-scale-translate", "1 1 5 5", "Expected an array of 4 numbers" },
        { "transform-scale-pivot", array ({ 2.0, 2.0, 0.0 }), "Expected an array of 4 numbers" },
        { "transform-scale", array ({ 2.0, 2.0, 7.0 }), nullptr },
        { "transform-scale-pivot", array ({ 2.0, 2.0, 0.0, 0.0 }), nullptr },
        { "transform-scaleX", "wide", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name + (" " + c.value.toString()));
        klvtest::RecordingLogger log;
        View view;

        EXPECT_NO_THROW (view.setProperty (c.name, c.value));
        view.setFloatBounds ({ 0.0f, 0.0f, 10.0f, 10.0f });

        if (c.report == nullptr)
        {
            EXPECT_TRUE (log.lines.isEmpty());
            continue;
        }

        // The message is logged once, at setProperty, not again at setFloatBounds, and the
        // transform stays the identity.
        ASSERT_EQ (log.lines.size(), 1) << "once, when set, not at every layout";
        EXPECT_TRUE (log.lines[0].startsWith ("Property \"" + juce::String (c.name) + "\": " + c.report)) << log.lines[0];
        EXPECT_TRUE (view.getTransform().isIdentity());
    }
}

TEST (ViewEvents, MouseEventsCarryLocalAndScreenPositions)
{
    View parent, view;
    parent.setBounds (100, 200, 300, 300);
    parent.addChild (&view, -1);
    view.setBounds (10, 20, 50, 50);

    const char* names[] = { "onMouseMove", "onMouseEnter", "onMouseExit", "onMouseDown",
                            "onMouseDrag", "onMouseUp", "onMouseDoubleClick" };
    ScriptCallback callbacks[7];

    for (int i = 0; i < 7; ++i)
        view.setProperty (names[i], callbacks[i].asVar());

    // Local (3,4) in a view at (10,20), whose parent is at (100,200), gives screen (113,224).
    const auto e = mouseEventAt (view, { 3.0f, 4.0f });
    view.mouseMove (e);
    view.mouseEnter (e);
    view.mouseExit (e);
    view.mouseDown (e);
    view.mouseDrag (e);
    view.mouseUp (e);
    view.mouseDoubleClick (e);

    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (names[i]);
        ASSERT_EQ (callbacks[i].events.size(), 1u);
        const auto& event = callbacks[i].events.front();
        EXPECT_EQ (event["x"], juce::var (3));
        EXPECT_EQ (event["y"], juce::var (4));
        EXPECT_EQ (event["screenX"], juce::var (113));
        EXPECT_EQ (event["screenY"], juce::var (224));
    }

    // Detached before the stack views are destroyed.
    parent.removeChildComponent (&view);
}

TEST (ViewEvents, KeyPressGoesToTheCallbackThenTheRoot)
{
    RootView root;
    View middle, view;
    root.addChild (&middle, -1);
    middle.addChild (&view, -1);
    ScriptCallback callback;
    view.setProperty ("onKeyPress", callback.asVar());

    // Neither key is consumed: the callback runs, then the key is forwarded through middle to the
    // root.
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_FALSE (view.keyPressed (juce::KeyPress (juce::KeyPress::F1Key)));

    ASSERT_EQ (callback.events.size(), 2u);
    EXPECT_EQ (callback.events[0]["key"], juce::var ("97"));
    EXPECT_EQ (callback.events[0]["keyCode"], juce::var ('a'));
    // key is the key's text character code as a string; F1 has no text character, so it gives "0",
    // while keyCode holds the key code.
    EXPECT_EQ (callback.events[1]["key"], juce::var ("0"));
    EXPECT_EQ (callback.events[1]["keyCode"], juce::var (juce::KeyPress::F1Key));
    EXPECT_EQ (root.keys.size(), 2u);

    middle.removeChildComponent (&view);
    root.removeChildComponent (&middle);
}

TEST (ViewEvents, ValuesThatAreNoFunctionDoNothing)
{
    View view;
    view.setBounds (0, 0, 10, 10);

    // A number, a string and a plain object are each ignored when the event fires.
    for (const auto& value : { juce::var (1.0), juce::var ("f"), juce::var (new juce::DynamicObject()) })
    {
        view.setProperty ("onMouseDown", value);
        EXPECT_NO_THROW (view.mouseDown (mouseEventAt (view, {})));
    }
}

TEST (ViewEvents, ScriptErrorsAreReportedToTheRootAndGoNoFurther)
{
    RootView root;
    View view;
    root.addChild (&view, -1);
    ScriptCallback callback;
    callback.action = [] { throw std::runtime_error ("TypeError: x is undefined"); };
    view.setProperty ("onMouseUp", callback.asVar());
    view.setProperty ("onKeyPress", callback.asVar());

    // The thrown error is caught, reported to the root as event name and message, and not
    // rethrown; the key still reaches the root once.
    EXPECT_NO_THROW (view.mouseUp (mouseEventAt (view, {})));
    EXPECT_NO_THROW (view.keyPressed (juce::KeyPress ('b')));

    EXPECT_EQ (root.errors, juce::StringArray ({ "onMouseUp: TypeError: x is undefined",
                                                 "onKeyPress: TypeError: x is undefined" }));
    EXPECT_EQ (root.keys.size(), 1u);

    root.removeChildComponent (&view);
    // With no root, the error is dropped, still without throwing.
    View orphan;
    orphan.setProperty ("onMouseUp", callback.asVar());
    EXPECT_NO_THROW (orphan.mouseUp (mouseEventAt (orphan, {})));
}

TEST (ViewEvents, HandlerMayDeleteItsOwnView)
{
    RootView root;
    auto view = std::make_unique<View>();
    root.addChild (view.get(), -1);
    ScriptCallback callback;
    // The callback deletes the view while keyPressed is running; the key still reaches the root
    // once afterwards.
    callback.action = [&view] { view.reset(); };
    view->setProperty ("onKeyPress", callback.asVar());

    EXPECT_FALSE (view->keyPressed (juce::KeyPress ('c', {}, 'c')));

    EXPECT_EQ (view, nullptr);
    EXPECT_EQ (callback.events.size(), 1u);
    EXPECT_EQ (root.keys.size(), 1u);
}

TEST (ViewEvents, MeasureFollowsResizesWithTheUnroundedBox)
{
    View view;
    ScriptCallback callback;
    view.setProperty ("onMeasure", callback.asVar());

    // onMeasure reports the float box rather than the rounded integer bounds set after it, and the
    // rounded setBounds raises no second event. The event's first property is width.
    view.setFloatBounds ({ 10.25f, 5.5f, 40.4f, 20.6f });
    view.setBounds (10, 6, 40, 21);
    ASSERT_EQ (callback.events.size(), 1u);
    const auto& event = callback.events.front();
    EXPECT_FLOAT_EQ ((float) event["width"], 40.4f);
    EXPECT_FLOAT_EQ ((float) event["height"], 20.6f);
    EXPECT_FLOAT_EQ ((float) event["x"], 10.25f);
    EXPECT_FLOAT_EQ ((float) event["y"], 5.5f);
    EXPECT_EQ (event.getDynamicObject()->getProperties().getName (0), juce::Identifier ("width"));

    // A move that keeps the same size raises no event.
    view.setFloatBounds ({ 30.0f, 5.5f, 40.4f, 20.6f });
    view.setBounds (30, 6, 40, 21);
    EXPECT_EQ (callback.events.size(), 1u);
}

} // namespace
