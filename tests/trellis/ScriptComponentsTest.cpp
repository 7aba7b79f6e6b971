/*
 * Tests that script components rendered with h() through the BundledRoot fixture become the
 * expected native views, carry the expected constants and behave as their props ask. Each test
 * renders script source with render, finds views by their refId with viewByRef, and checks native
 * state, while eval reads script values back. renderError returns the message of a failed render,
 * or "no error". klvtest::render paints a component into an image, so pixel checks see what was
 * actually drawn.
 */
#include "BundledRoot.h"
#include "Rendering.h"
#include "trellis/BoundsAnimator.h"
#include "trellis/CanvasView.h"
#include "trellis/ComboBoxView.h"
#include "trellis/ImageView.h"
#include "trellis/ScrollView.h"
#include "trellis/TextView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>
#include <typeinfo>

namespace
{
using trellis::View;
using ::testing::HasSubstr;

using ScriptComponents = klvtest::BundledRoot;

// The markup is already wrapped in double quotes so it can be spliced into script source as a
// string literal; it draws a 10 x 10 fully green square.
const juce::String svg = "\"<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='#00ff00'/></svg>\"";

TEST_F (ScriptComponents, eachRendersItsNativeTypeWithItsProperties)
{
    // One column frame of 300 x 200 holds one of each component, each tagged with a refId so the
    // checks below can find its native view.
    render ("h(T.View, { refId: 'frame', width: 300, height: 200, 'flex-direction': 'column' },"
            "  h(T.View, { refId: 'view', height: 10, interceptClickEvents: T.ClickEventModes.allowClickEventsOnlyOnChildren }),"
            "  h(T.Text, { refId: 'text', 'font-style': T.FontStyleFlags.bold | T.FontStyleFlags.italic }, 'Hello, ', 'world'),"
            "  h(T.Image, { refId: 'image', width: 20, height: 10, source: " + svg + ", placement: T.Image.PlacementFlags.centred }),"
            "  h(T.ScrollView, { refId: 'scroll', width: 50, height: 30 },"
            "    h(T.ScrollView.ContentView, { refId: 'content', height: 100 })),"
            "  h(T.Canvas, { refId: 'canvas', width: 20, height: 20 }),"
            "  h(T.Picker, { refId: 'picker', width: 80, height: 20, value: 2,"
            "                options: [{ value: 1, label: 'one' }, { value: 2, label: 'two' }] }))");
    klvtest::render (*root);

    auto& view = viewByRef ("view");
    EXPECT_EQ (typeid (view), typeid (View));
    EXPECT_EQ (view.getHeight(), 10);
    // Both flags start opposite to the expected result, so the checks pass only if
    // getInterceptsMouseClicks writes both of them.
    bool onThis = true, onChildren = false;
    // allowClickEventsOnlyOnChildren (3 in the constants test) has to turn clicks off on the view
    // itself and on for its children.
    view.getInterceptsMouseClicks (onThis, onChildren);
    EXPECT_FALSE (onThis);
    EXPECT_TRUE (onChildren);

    auto& text = dynamic_cast<trellis::TextView&> (viewByRef ("text"));
    EXPECT_TRUE (text.getFont().isBold() && text.getFont().isItalic());
    // Each string child, 'Hello, ' and 'world', becomes its own RawTextView, so there are exactly
    // two; the ASSERT stops the test before either is indexed if not.
    ASSERT_EQ (text.getNumChildComponents(), 2);
    EXPECT_EQ (dynamic_cast<trellis::RawTextView&> (*text.getChildComponent (0)).getText()
                   + dynamic_cast<trellis::RawTextView&> (*text.getChildComponent (1)).getText(),
               "Hello, world");

    auto& image = dynamic_cast<trellis::ImageView&> (viewByRef ("image"));
    // The prop keeps the number the script passed: centred in juce::RectanglePlacement is xMid |
    // yMid, 4 + 32 = 36.
    EXPECT_EQ (image.getProps()["placement"], juce::var (36.0));
    // A 10 x 10 picture centred in a 20 x 10 box covers x 5 to 15, so the pixel at (10, 5) lies
    // inside it.
    EXPECT_EQ (klvtest::render (image).getPixelAt (10, 5), juce::Colour (0xff00ff00)) << "the picture is centred";

    auto& scroll = dynamic_cast<trellis::ScrollView&> (viewByRef ("scroll"));
    auto& content = viewByRef ("content");
    // The content view must become the viewport's viewed component, not a plain child of the
    // scroll view.
    EXPECT_EQ (scroll.getViewport().getViewedComponent(), &content);
    // The registry lookup gives a pair whose second member is the shadow node; content needs the
    // special content shadow type.
    EXPECT_NE (dynamic_cast<trellis::ScrollViewContentShadowView*> (root->getViewRegistry().lookup (trellis::ViewRegistry::viewIdOf (content)).second),
               nullptr);
    EXPECT_EQ (content.getHeight(), 100);

    EXPECT_NE (dynamic_cast<trellis::CanvasView*> (&viewByRef ("canvas")), nullptr);

    auto& picker = dynamic_cast<trellis::ComboBoxView&> (viewByRef ("picker"));
    EXPECT_EQ (picker.getComboBox().getNumItems(), 2);
    // value 2 selects the option labelled 'two', and the combo box shows that label.
    EXPECT_EQ (picker.getComboBox().getText(), "two");
}

TEST_F (ScriptComponents, constantsHoldTheNativeValues)
{
    using Easing = trellis::BoundsAnimator;
    using Font = juce::Font;
    using J = juce::Justification;
    using P = juce::RectanglePlacement;

    // Every object of constants with every name it holds, and the value the native side takes.
    const struct { const char* object; std::vector<std::pair<const char*, int>> names; } groups[] = {
        { "T.ClickEventModes", { { "disableClickEvents", 0 }, { "allowClickEvents", 1 },
                                 { "allowClickEventsExcludingChildren", 2 }, { "allowClickEventsOnlyOnChildren", 3 } } },
        { "T.EasingFunctions", { { "linear", Easing::linear }, { "quadraticIn", Easing::quadraticIn },
                                 { "quadraticOut", Easing::quadraticOut }, { "quadraticInOut", Easing::quadraticInOut } } },
        { "T.FontStyleFlags", { { "plain", Font::plain }, { "bold", Font::bold }, { "italic", Font::italic }, { "underlined", Font::underlined } } },
        { "T.JustificationFlags", { { "left", J::left }, { "right", J::right }, { "horizontallyCentred", J::horizontallyCentred },
                                    { "top", J::top }, { "bottom", J::bottom }, { "verticallyCentred", J::verticallyCentred },
                                    { "horizontallyJustified", J::horizontallyJustified }, { "centred", J::centred },
                                    { "centredLeft", J::centredLeft }, { "centredRight", J::centredRight }, { "centredTop", J::centredTop },
                                    { "centredBottom", J::centredBottom }, { "topLeft", J::topLeft }, { "topRight", J::topRight },
                                    { "bottomLeft", J::bottomLeft }, { "bottomRight", J::bottomRight } } },
        { "T.WordWrap", { { "none", 0 }, { "byWord", 1 }, { "byChar", 2 } } },
        { "T.Image.PlacementFlags", { { "xLeft", P::xLeft }, { "xRight", P::xRight }, { "xMid", P::xMid }, { "yTop", P::yTop },
                                      { "yBottom", P::yBottom }, { "yMid", P::yMid }, { "stretchToFit", P::stretchToFit },
                                      { "fillDestination", P::fillDestination }, { "onlyReduceInSize", P::onlyReduceInSize },
                                      { "onlyIncreaseInSize", P::onlyIncreaseInSize }, { "doNotResize", P::doNotResize },
                                      { "centred", P::centred } } },
    };

    render ("null");

    for (const auto& group : groups)
    {
        // Each failure message is labelled with the object being checked.
        SCOPED_TRACE (group.object);

        for (const auto& [name, value] : group.names)
            EXPECT_EQ (eval (group.object + juce::String (".") + name), juce::var ((double) value)) << name;

        // Counting the keys catches names on the script side that have no native value listed
        // here.
        EXPECT_EQ (eval ("Object.keys(" + juce::String (group.object) + ").length"), juce::var ((double) group.names.size()))
            << "and no other names";
    }

    // === checks that the components share the same objects, not copies.
    EXPECT_EQ (eval ("T.View.ClickEventModes === T.ClickEventModes && T.View.EasingFunctions === T.EasingFunctions"
                     " && T.Text.FontStyleFlags === T.FontStyleFlags && T.Text.JustificationFlags === T.JustificationFlags"
                     " && T.Text.WordWrap === T.WordWrap"),
               juce::var (true)) << "the components carry their constants too";
}

TEST_F (ScriptComponents, scrollViewTakesExactlyOneContentView)
{
    const auto refusal = "ScrollView must have only one child, and that child must be a ScrollView.ContentView.";
    const struct { const char* name; const char* children; } cases[] = {
        { "two content views", "h(T.ScrollView.ContentView), h(T.ScrollView.ContentView)" },
        { "a plain view", "h(T.View)" },
        { "a content view and text", "h(T.ScrollView.ContentView), 'text'" },
        { "nothing", "null" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // HasSubstr is used because the error message may carry more text around the refusal.
        EXPECT_THAT (renderError ("h(T.ScrollView, {}, " + juce::String (c.children) + ")").toStdString(), HasSubstr (refusal));
        EXPECT_EQ (root->getNumChildComponents(), 0) << "React unmounted the tree that failed";
    }

    // A single content view, even inside an array and with a key, renders without error.
    EXPECT_EQ (renderError ("h(T.ScrollView, {}, [h(T.ScrollView.ContentView, { key: 'only' })])"), "no error");
    EXPECT_EQ (root->getNumChildComponents(), 1);
}

TEST_F (ScriptComponents, canvasTakesAssignedDrawingPropertiesAndClearsOnRequest)
{
    // onDraw paints a red square at x, a 4-wide blue outline around (0, 20, 40, 20), sets the font
    // and alignment, and stores what the getters return in read.
    const auto canvas = [] (bool autoclear)
    {
        return "h(T.Canvas, { refId: 'canvas', width: 40, height: 40, autoclear: " + juce::String (autoclear ? "true" : "false") + ","
               "  onDraw: function (ctx) {"
               "    ctx.fillStyle = 'ffff0000'; ctx.fillRect(x, 0, 10, 10);"
               "    ctx.strokeStyle = 'ff0000ff'; ctx.lineWidth = 4; ctx.strokeRect(0, 20, 40, 20);"
               "    ctx.font = 'bold 20px'; ctx.textAlign = 'center';"
               "    read = [ctx.fillStyle, ctx.strokeStyle, ctx.lineWidth, ctx.font, ctx.textAlign].join();"
               "  } })";
    };

    for (const auto autoclear : { true, false })
    {
        SCOPED_TRACE (autoclear ? "autoclear" : "no autoclear");
        // x and read are reset in script before each pass.
        eval ("var x = 0, read = ''");
        // Rendering null first unmounts the previous pass, so each canvas is mounted fresh rather
        // than updated.
        render ("null");
        render (canvas (autoclear));
        // The first paint with x = 0 draws the square over x 0 to 10.
        klvtest::render (*root);

        // With x = 20 the second paint draws the square over x 20 to 30.
        eval ("x = 20");
        const auto image = klvtest::render (*root);
        klvtest::expectPixel (image, 25, 5, juce::Colour (0xffff0000));
        // Without autoclear the first frame's square stays, so (5, 5) is still red; with
        // autoclear, (10, 5), outside both squares, must be transparent.
        klvtest::expectPixel (image, autoclear ? 10 : 5, 5, autoclear ? juce::Colour() : juce::Colour (0xffff0000));
        // A 4-wide stroke is centred on the edge at x 0, covering x -2 to 2, so (1, 30) is blue
        // and (4, 30), inside the outline, is empty.
        klvtest::expectPixel (image, 1, 30, juce::Colour (0xff0000ff));
        klvtest::expectPixel (image, 4, 30, juce::Colour());

        const auto& font = dynamic_cast<trellis::CanvasView&> (viewByRef ("canvas")).getContext().getFont();
        EXPECT_TRUE (font.isBold());
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
        // Every getter returns "Not Supported": the drawing properties can be assigned from script
        // but not read back.
        EXPECT_EQ (eval ("read"), juce::var ("Not Supported,Not Supported,Not Supported,Not Supported,Not Supported"));
        // autoclear is taken by the script wrapper and never reaches the native props.
        EXPECT_FALSE (viewByRef ("canvas").getProps().contains ("autoclear")) << "the wrapper's own property";
    }
}

TEST_F (ScriptComponents, pickerReportsThePickedValue)
{
    eval ("var picked = []");
    render ("h(T.Picker, { refId: 'picker', width: 80, height: 20, value: 1,"
            "  options: [{ value: 1, label: 'one' }, { value: 2, label: 'two' }],"
            "  onChange: function (value) { picked.push(value); } })");
    auto& picker = dynamic_cast<trellis::ComboBoxView&> (viewByRef ("picker"));
    klvtest::render (*root);

    // Selecting the item with id 2, the second option, synchronously makes the native combo box
    // call onChange with its value.
    picker.getComboBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (eval ("picked.join()"), juce::var ("2"));
}

} // namespace
