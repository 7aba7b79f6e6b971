#include "support/editor/ScriptedEditor.h"
#include "trellis/MouseEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using klvtest::ScriptedEditor;
using ::testing::HasSubstr;

namespace
{
// Layout boxes come from Yoga rounded to whole pixels, each edge on its own.
constexpr float pixelTolerance = 1.0f;

/** The window in one layout at one size. */
struct Window
{
    // The layout mode the window is shown in, and its size in logical pixels.
    bool advanced;
    int width, height;

    // The left column spans 73.22 % of the width in the advanced layout and the whole width in the
    // basic one; for example, advanced at 1407 wide gives about 1030.2.
    float leftColumnWidth() const { return (advanced ? 0.7322f : 1.0f) * (float) width; }
    // The basic panel takes 70.95 % of the height in the advanced layout and 92 % in the basic
    // one; for example, basic at 658 high gives 605.36.
    float basicPanelHeight() const { return (advanced ? 0.7095f : 0.92f) * (float) height; }
};

// Lets PrintToString and SCOPED_TRACE show a window as, for example, "advanced 1407x853".
std::ostream& operator<< (std::ostream& os, const Window& w)
{
    return os << (w.advanced ? "advanced " : "basic ") << w.width << "x" << w.height;
}

// Each layout at its own size, and at the other's (the editor keeps the aspect but resizes).
const Window windows[] { { false, 1030, 658 }, { true, 1407, 853 }, { false, 1407, 853 }, { true, 1030, 658 } };

// Compares x, y, width and height one by one, each within a pixel, so a failure names the field
// that is off, with the label in `what`.
void expectBox (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const juce::String& what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), pixelTolerance) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), pixelTolerance) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), pixelTolerance) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), pixelTolerance) << what;
}

// Joins the text of the direct RawTextView children only, without descending further; a view with
// no such child gives an empty string.
juce::String textOf (const juce::Component& text)
{
    juce::String joined;

    for (auto* child : text.getChildren())
        if (auto* raw = dynamic_cast<const trellis::RawTextView*> (child))
            joined << raw->getText();

    return joined;
}

class EditorApplication : public ::testing::Test
{
protected:
    // Every test starts from the basic layout at its own size, which the type and identity tests
    // rely on before they send any mode.
    void SetUp() override { editor.open (1030, 658); }

    // The mode goes first, so the resize lays out the views that this mode adds.
    void show (const Window& window)
    {
        editor.send ("isAdvanced", window.advanced);
        editor.root->setSize (window.width, window.height);
    }

    juce::Rectangle<float> boxOf (const juce::String& type) { return boxOf (editor.findOne (type)); }
    // A missing view yields an empty box, so expectBox reports a labelled mismatch instead of the
    // test dereferencing null.
    juce::Rectangle<float> boxOf (const trellis::View* view) { return view != nullptr ? editor.boxOf (*view) : juce::Rectangle<float>(); }

    /** The knob of a knob-and-label composite, which covers the composite's cell. */
    juce::Rectangle<float> knobCellOf (const juce::String& paramId)
    {
        for (auto* view : klvtest::findByParamId (*editor.root, paramId))
            if (dynamic_cast<klvtest::StandInView*> (view)->typeName == "KnobView")
                return editor.boxOf (*view);

        // The failure is recorded and an empty box returned, so the caller's expectBox reports too
        // and the test goes on.
        ADD_FAILURE() << "no knob for " << paramId;
        return {};
    }

    void pressLogo()
    {
        auto* logo = editor.findRef ("logoArea");
        ASSERT_NE (logo, nullptr);
        // Calls the logo's handler directly with a point 5 pixels inside its top-left corner,
        // without routing through the component hierarchy.
        logo->mouseDown (klvtest::mouseEventAt (*logo, { 5.0f, 5.0f }));
    }

    /** How many changes the script makes through the bridge while the action runs. */
    int bridgeCallsDuring (const std::function<void()>& action)
    {
        // The guard wraps the six tree-changing bridge calls only on the first use in a script
        // context, and later uses just reset the counter; wrapping again would make one call count
        // twice.
        editor.eval ("if (typeof bridgeCalls === 'undefined')"
                     "  ['createViewInstance', 'createTextViewInstance', 'setViewProperty', 'setRawTextValue', 'addChild', 'removeChild']"
                     "  .forEach(function (name) {"
                     "    var method = __TrellisNative__[name];"
                     "    __TrellisNative__[name] = function () { ++bridgeCalls; return method.apply(this, arguments); };"
                     "  });"
                     "var bridgeCalls = 0;");
        // The count covers only what the action does between the reset and the read.
        action();
        return (int) editor.eval ("bridgeCalls");
    }

    juce::String errorOf (const juce::String& statement)
    {
        // Wraps the statement in a try/catch, so the result is 'no error', the thrown Error's
        // message, or 'not an Error' for any other thrown value, which lets tests compare exact
        // messages.
        return editor.eval ("(function () { try { " + statement + "; return 'no error'; }"
                            " catch (e) { return e instanceof Error ? e.message : 'not an Error'; } })()")
            .toString();
    }

    // A fresh editor for each test, opened by SetUp.
    ScriptedEditor editor;
};

//==============================================================================
TEST_F (EditorApplication, panelsTakeTheirShareOfTheWindow)
{
    for (const auto& window : windows)
    {
        SCOPED_TRACE (::testing::PrintToString (window));
        show (window);

        // For the basic window at 1030 x 658, left is the full 1030 and basic is 605.36.
        const auto w = (float) window.width, h = (float) window.height;
        const auto left = window.leftColumnWidth(), basic = window.basicPanelHeight();

        // The background covers the whole window in both layouts.
        expectBox (boxOf ("BackgroundImageView"), { 0, 0, w, h }, "background");
        expectBox (boxOf (editor.findRef ("leftColumn")), { 0, 0, left, h }, "left column");
        expectBox (boxOf (editor.findRef ("basicPanel")), { 0, 0, left, basic }, "basic panel");

        if (window.advanced)
        {
            // At depth 4 the tree shows the rotation and scale panel under the left column and the
            // side panel beside that column, with its views in order.
            EXPECT_EQ (ScriptedEditor::describe (*editor.root, 4),
                       "View[BackgroundImageView, View[View(leftColumn)[View(basicPanel), View(rotationScalePanel)], "
                       "View(sidePanel)[TranscodingQualitySlider, View, DistanceGainAttSelectView, DistanceGainAttPlotView, "
                       "DistanceAttLinkSwitch, DistanceEqGainAttSelectView, DistanceEqGainAttPlotView]]]");
            // The rotation and scale panel fills the part of the left column below the basic
            // panel.
            expectBox (boxOf (editor.findRef ("rotationScalePanel")), { 0, basic, left, h - basic }, "rotation and scale panel");
            expectBox (boxOf (editor.findRef ("sidePanel")), { left, 0, w - left, h }, "side panel");
            // A cross-check of the shares: 1 - 0.7095 = 0.2905 and 1 - 0.7322 = 0.2678, so the
            // panels meet with no gap at either size.
            EXPECT_NEAR (h - basic, 0.2905f * h, pixelTolerance);
            EXPECT_NEAR (w - left, 0.2678f * w, pixelTolerance);
        }
        else
        {
            EXPECT_EQ (ScriptedEditor::describe (*editor.root, 4),
                       "View[BackgroundImageView, View[View(leftColumn)[View(basicPanel)]]]")
                << "the background and the basic panel, nothing else";
        }
    }
}

TEST_F (EditorApplication, eachLayoutHoldsItsNativeViews)
{
    // Already in case-sensitive order, as typesShown sorts, so the lists compare element by
    // element.
    const juce::StringArray basic { "AdvancedModeSwitch", "AzimuthKnobView", "AzimuthLabelView", "BackgroundImageView",
                                    "ElevationKnobView", "ElevationLabelView", "GenericLabelView", "InputChannelConfigSelect",
                                    "InputLevelMeterView", "LeftPanAreaView", "MasterGainSliderView", "OutputChannelConfigSelect",
                                    "OutputLevelMeterView", "RadiusKnobView", "RadiusLabelView", "RightPanAreaView" };
    const juce::StringArray advancedOnly { "DarkModeSwitch", "DistanceAttLinkSwitch", "DistanceEqGainAttPlotView",
                                           "DistanceEqGainAttSelectView", "DistanceGainAttPlotView", "DistanceGainAttSelectView",
                                           "KnobView", "RadianLabelView", "ScaleLabelView", "ScaleLinkSwitch", "TranscodingQualitySlider" };

    // addIfNotAlreadyThere keeps one entry per type, so how many views share a type is checked
    // separately with findType.
    const auto typesShown = [this]
    {
        juce::StringArray types;

        for (auto* view : klvtest::findViews (*editor.root, [] (const trellis::View& v) { return dynamic_cast<const klvtest::StandInView*> (&v) != nullptr; }))
            types.addIfNotAlreadyThere (dynamic_cast<klvtest::StandInView*> (view)->typeName);

        types.sort (false);
        return types;
    };

    EXPECT_EQ (typesShown(), basic);

    // Advanced adds only types, so the expected list is the basic one plus the advanced-only one,
    // sorted again.
    editor.send ("isAdvanced", true);
    auto all = basic;
    all.addArray (advancedOnly);
    all.sort (false);
    EXPECT_EQ (typesShown(), all) << "every native type but the modal view";
    // Seven KnobViews: the three rotation knobs, the scale knobs and the density knob, as the
    // message names them.
    EXPECT_EQ (editor.findType ("KnobView").size(), 7u) << "rotation, scale and density";
    EXPECT_EQ (editor.findType ("ScaleLinkSwitch").size(), 3u);
    EXPECT_EQ (editor.findType ("GenericLabelView").size(), 5u) << "master gain, X, Y, Z and density";

    // Going back to basic removes every advanced-only type.
    editor.send ("isAdvanced", false);
    EXPECT_EQ (typesShown(), basic);
}

TEST_F (EditorApplication, innerBoxesFollowTheirPercentages)
{
    for (const auto& window : windows)
    {
        SCOPED_TRACE (::testing::PrintToString (window));
        show (window);

        const auto left = window.leftColumnWidth(), basic = window.basicPanelHeight();
        // The top row is 73 % of the basic panel. The left column splits into columns of 15 %, 35
        // %, 35 % and 15 %, so the right pan column starts at 50 % and the right side column at 85
        // %. For example, at basic 1030 x 658 the top row is 441.91, the side column 154.5 and the
        // pan column 360.5.
        const auto topRow = 0.73f * basic;
        const auto sideColumn = 0.15f * left, panColumn = 0.35f * left;

        // Input meter, 20 % of its column wide, below a margin of 65 % of the column width.
        expectBox (boxOf ("InputLevelMeterView"), { 0.44f * sideColumn, 0.65f * sideColumn, 0.2f * sideColumn, 0.486f * topRow },
                   "input meter");

        // Output meter, at the bottom of the upper 73 % of its column, right of the gain slider.
        const auto meterArea = 0.73f * topRow;
        // The output meter sits in the right side column, shifted past the gain slider by 49 % of
        // the side column. Its bottom lies 5 % of the side column above the end of the meter area,
        // and it is 66 % of that area high.
        expectBox (boxOf ("OutputLevelMeterView"),
                   { 0.85f * left + (0.2f + 0.2f + 0.09f) * sideColumn, meterArea - 0.05f * sideColumn - 0.66f * meterArea,
                     0.2f * sideColumn, 0.66f * meterArea },
                   "output meter");

        // The pan areas: squares 6.3 % of their column's width below its top.
        const auto leftPan = 0.955f * panColumn;
        // The left pan area is inset 1.5 % of its column and 95.5 % of the column wide and high.
        expectBox (boxOf ("LeftPanAreaView"), { 0.15f * left + 0.015f * panColumn, 0.063f * panColumn, leftPan, leftPan }, "left pan area");
        // The right pan area has a 3 % margin on the left and a 2 % margin on the right, so it is
        // 95 % of its column wide.
        const auto rightPan = (1.0f - 0.03f - 0.02f) * panColumn;
        expectBox (boxOf ("RightPanAreaView"), { 0.5f * left + 0.03f * panColumn, 0.063f * panColumn, rightPan, rightPan }, "right pan area");

        // The logo area below the left pan area.
        expectBox (boxOf (editor.findRef ("logoArea")),
                   { 0.15f * left + 0.045f * panColumn, 0.063f * panColumn + leftPan + 0.03f * panColumn, 0.4f * panColumn, 0.08f * topRow },
                   "logo area");

        // Position knob cells, centred in the bottom row's first 36.5 %.
        const auto knobs = 0.365f * left, cell = 0.105f * knobs;
        // The knob row starts 6.6 % of the left column below the top row and fills the rest of the
        // basic panel, with each cell centred vertically in it.
        const auto knobsTop = topRow + 0.066f * left, knobsHeight = basic - knobsTop;
        auto x = 0.07f * left;

        // Each knob's x is the end of the previous cell plus its margin. For example, at 1030 wide
        // the knob area is 375.95, a cell is 39.47 and the azimuth knob starts at 72.1 + 46.24 =
        // 118.34.
        for (const auto& [type, margin] : { std::pair ("AzimuthKnobView", 0.123f), { "ElevationKnobView", 0.2175f }, { "RadiusKnobView", 0.2175f } })
        {
            x += margin * knobs;
            expectBox (boxOf (type), { x, knobsTop + 0.5f * (knobsHeight - cell), cell, cell }, type);
            x += cell;
        }

        // The rotation knobs and the density knob exist only in the advanced layout.
        if (! window.advanced)
            continue;

        // Rotation knob cells, in the lower panel's first 36.75 %.
        const auto rotation = 0.3675f * left, rotationCell = 0.105f * rotation;
        // The rotation knobs start again at 7 % of the left column; their row's top is below the
        // basic panel plus 6.75 % of the column and 12.35 % of the rotation area.
        x = 0.07f * left;

        for (const auto& [paramId, margin] : { std::pair ("Panner3D_YAW", 0.127f), { "Panner3D_PITCH", 0.21f }, { "Panner3D_ROLL", 0.2175f } })
        {
            x += margin * rotation;
            expectBox (knobCellOf (paramId), { x, basic + 0.0675f * left + 0.1235f * rotation, rotationCell, rotationCell }, paramId);
            x += rotationCell;
        }

        // The density knob's cell, centred in the side panel with its margin to the left.
        const auto side = (float) window.width - left, densityCell = 0.105f * side;
        // The x works out as left + 0.415 side + half of (0.585 side - cell), which centres the
        // cell in what the 41.5 % margin leaves of the side panel.
        expectBox (knobCellOf ("WChannelGain"),
                   { left + 0.5f * (side - densityCell + 0.415f * side), 0.435f * side + 0.05f * (float) window.height + 0.153f * side, densityCell, densityCell },
                   "density knob");
    }
}

TEST_F (EditorApplication, firstEventsDuringTheStartChooseTheLayout)
{
    // An editor of its own, so the hook is set before open() runs the bundle.
    ScriptedEditor started;
    // The mode event is sent from inside the start, right after the bundle has run and before
    // open() returns.
    started.root->afterBundleEvaluated = [&started] (const juce::File&) { started.send ("isAdvanced", true); };
    started.open (1407, 853);

    EXPECT_NE (started.findRef ("sidePanel"), nullptr) << "the listener exists as soon as the bundle has run";
}

TEST_F (EditorApplication, modeChangesKeepTheViewsThatStay)
{
    // The view ids are taken in the basic layout, before any mode change.
    const auto basicPanel = editor.findRef ("basicPanel")->getViewId();
    const auto advancedSwitch = editor.findOne ("AdvancedModeSwitch")->getViewId();
    const auto panArea = editor.findOne ("LeftPanAreaView")->getViewId();

    editor.send ("isAdvanced", true);
    const auto darkSwitch = editor.findOne ("DarkModeSwitch")->getViewId();
    // The dark setting is sent while advanced, so that the advanced setting must survive it.
    editor.send ("isDark", true);

    EXPECT_NE (editor.findRef ("sidePanel"), nullptr) << "each setting is kept under its own name";
    EXPECT_EQ (editor.findOne ("DarkModeSwitch")->getViewId(), darkSwitch);

    // The return to basic must reuse the views it had, recognised by their ids.
    editor.send ("isAdvanced", false);

    for (const auto& [view, id] : { std::pair (editor.findRef ("basicPanel"), basicPanel),
                                    { editor.findOne ("AdvancedModeSwitch"), advancedSwitch },
                                    { editor.findOne ("LeftPanAreaView"), panArea } })
        EXPECT_EQ (view->getViewId(), id) << view->getRefId() << " was rebuilt";

    // nativeCalls records each parameter native that is called, so an empty list means that none
    // was called.
    EXPECT_TRUE (editor.nativeCalls.isEmpty()) << "the application reads and writes no parameter";
}

TEST_F (EditorApplication, appearanceChangesNothingInTheTree)
{
    for (const auto advanced : { false, true })
    {
        editor.send ("isAdvanced", advanced);
        // Toggling appearance must make no tree-changing bridge call in either layout.
        EXPECT_EQ (bridgeCallsDuring ([this] { editor.send ("isDark", true); editor.send ("isDark", false); }), 0)
            << (advanced ? "advanced" : "basic");
    }

    // A control: a mode change does make calls, so a zero above comes from the script and not from
    // a counter that never counts.
    EXPECT_GT (bridgeCallsDuring ([this] { editor.send ("isAdvanced", false); }), 0) << "the count sees a real change";
}

TEST_F (EditorApplication, logoTogglesTheAboutPanelInPlaceOfThePanArea)
{
    // The logo's id and box and the pan area's id and box are taken before the first press, for
    // comparison after each press.
    const auto logo = editor.findRef ("logoArea")->getViewId();
    const auto logoBox = boxOf (editor.findRef ("logoArea"));
    const auto panArea = editor.findOne ("LeftPanAreaView")->getViewId();
    const auto panBox = boxOf ("LeftPanAreaView");

    const auto expectLogoKept = [&]
    {
        auto* kept = editor.findRef ("logoArea");
        ASSERT_NE (kept, nullptr);
        EXPECT_EQ (kept->getViewId(), logo) << "the pressed view stays";
        EXPECT_EQ (editor.boxOf (*kept), logoBox);
    };

    pressLogo();

    // The first press removes the pan area and puts the about panel in its box.
    EXPECT_TRUE (editor.findType ("LeftPanAreaView").empty());
    expectLogoKept();

    auto* background = editor.findOne ("AboutBGView");
    auto* about = editor.findRef ("aboutPanel");
    ASSERT_NE (background, nullptr);
    ASSERT_NE (about, nullptr);
    expectBox (editor.boxOf (*background), panBox, "about background");
    expectBox (editor.boxOf (*about), panBox, "about texts");
    // The about panel's parent holds its background first, then its texts, and the logo area last,
    // so the logo stays on top for the second press.
    EXPECT_EQ (ScriptedEditor::describe (*about->getParentComponent(), 1), "AboutBGView, View(aboutPanel), View(logoArea)")
        << "the panel's background under its texts, the logo area on top";

    // The text views are in tree order: the first holds the plugin's name, the second "Version "
    // and the version string.
    const auto texts = klvtest::findViews (*about, [] (const trellis::View& v) { return dynamic_cast<const trellis::TextView*> (&v) != nullptr; });
    ASSERT_GE (texts.size(), 2u);
    EXPECT_EQ (textOf (*texts[0]), JucePlugin_Name);
    EXPECT_EQ (textOf (*texts[1]), juce::String ("Version ") + JucePlugin_VersionString);

    for (auto* text : texts)
    {
        EXPECT_TRUE (textOf (*text).isNotEmpty());
        // Each text must be non-empty and laid out with a positive width.
        EXPECT_GT (text->getWidth(), 0) << textOf (*text);
    }

    // The second press closes the about panel.
    pressLogo();

    EXPECT_TRUE (editor.findType ("AboutBGView").empty());
    EXPECT_TRUE (klvtest::findViews (*editor.root, [] (const trellis::View& v) { return v.getRefId() == "aboutPanel"; }).empty());
    auto* newPanArea = editor.findOne ("LeftPanAreaView");
    ASSERT_NE (newPanArea, nullptr);
    // The pan area comes back as a new view with its old box, while the logo keeps its id.
    EXPECT_NE (newPanArea->getViewId(), panArea) << "a new pan area";
    expectBox (editor.boxOf (*newPanArea), panBox, "new pan area");
    expectLogoKept();
    EXPECT_TRUE (editor.nativeCalls.isEmpty());
}

TEST_F (EditorApplication, aboutPanelStaysOpenAcrossModeChanges)
{
    pressLogo();
    // Switching to advanced while the about panel is open keeps the panel in place of the pan
    // area.
    editor.send ("isAdvanced", true);

    EXPECT_NE (editor.findRef ("aboutPanel"), nullptr);
    EXPECT_TRUE (editor.findType ("LeftPanAreaView").empty());
}

//==============================================================================
TEST (EditorApplicationStart, aMissingNativeStopsItBeforeAnythingRenders)
{
    // The natives registered, and the one the error names: the first missing in order.
    std::vector<std::pair<juce::StringArray, juce::String>> cases;

    // One case per parameter native: all of them but that one, with that one expected in the
    // error.
    for (const auto& name : ScriptedEditor::parameterNatives)
    {
        auto natives = ScriptedEditor::parameterNatives;
        natives.removeString (name);
        cases.emplace_back (natives, name);
    }

    // begin and get are present, so end is the first missing name in the order of checking.
    cases.emplace_back (juce::StringArray { "beginParameterChangeGesture", "getParameterValue" }, "endParameterChangeGesture");
    // With no native at all, the first name in order is the one reported.
    cases.emplace_back (juce::StringArray(), "beginParameterChangeGesture");

    for (const auto& [natives, missing] : cases)
    {
        SCOPED_TRACE (natives.joinIntoString (", ").toStdString());
        ScriptedEditor editor (natives);

        try
        {
            // open() must throw; reaching the next line fails the case.
            editor.open (1030, 658);
            ADD_FAILURE() << "the start went on";
        }
        catch (const trellis::EcmascriptEngine::Error& e)
        {
            EXPECT_THAT (e.what(), HasSubstr ("Native method is not registered: " + missing.toStdString()));
        }

        EXPECT_EQ (editor.root->getNumChildComponents(), 0);
        EXPECT_EQ (editor.standInsCreated, 0);
    }
}

//==============================================================================
TEST_F (EditorApplication, wrappersRefuseWhatNoParameterTakes)
{
    // A paramId must be a non-empty string: 7, undefined and null are refused. A value must be a
    // finite number: NaN, -Infinity, '0.5' and a missing value are refused. The paramId is checked
    // first, so ('', NaN) reports the id.
    const std::pair<const char*, const char*> refused[] {
        { "getParameterValue('')", "invalid paramId: " },
        { "beginParameterChangeGesture(7)", "invalid paramId: 7" },
        { "endParameterChangeGesture()", "invalid paramId: undefined" },
        { "setParameterValueNotifyingHost(null, 0.5)", "invalid paramId: null" },
        { "setParameterValueNotifyingHost('', NaN)", "invalid paramId: " },
        { "setParameterValueNotifyingHost('MasterGain', NaN)", "invalid value: NaN" },
        { "setParameterValueNotifyingHost('MasterGain', -Infinity)", "invalid value: -Infinity" },
        { "setParameterValueNotifyingHost('MasterGain', '0.5')", "invalid value: 0.5" },
        { "setParameterValueNotifyingHost('MasterGain')", "invalid value: undefined" },
    };

    // Each call goes through errorOf, so the exact message is compared.
    for (const auto& [call, error] : refused)
        EXPECT_EQ (errorOf (juce::String ("__KlvEditor__.") + call), error) << call;

    // Refused calls stop in the wrapper, before any native is called.
    EXPECT_TRUE (editor.nativeCalls.isEmpty()) << "a refused call never reaches a native";
}

TEST_F (EditorApplication, wrappersPassTheirArgumentsToTheNatives)
{
    // Three calls in order, each with a valid id and, where needed, a finite value.
    editor.eval ("__KlvEditor__.beginParameterChangeGesture('Width');"
                 "__KlvEditor__.setParameterValueNotifyingHost('Width', 0.25);"
                 "__KlvEditor__.endParameterChangeGesture('Width');");
    // getParameterValue hands back what the native returns, here an object whose id is "stub".
    EXPECT_EQ (editor.eval ("__KlvEditor__.getParameterValue('MasterGain').id"), juce::var ("stub")) << "the native's result";

    // Each entry is the native's name and its arguments joined by spaces, in call order.
    EXPECT_EQ (editor.nativeCalls, juce::StringArray ({ "beginParameterChangeGesture Width", "setParameterValueNotifyingHost Width 0.25",
                                                        "endParameterChangeGesture Width", "getParameterValue MasterGain" }));
}

} // namespace
