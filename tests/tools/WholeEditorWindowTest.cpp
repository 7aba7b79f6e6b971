#include "support/host/GuiProcess.h"
#include "support/host/HostedState.h"
#include "resources/artwork/StyleSheet.h"

#include <gtest/gtest.h>

using namespace klvtest;

// The whole editor as a user meets it in a host: the built VST3 bundle in klvgui's window, in
// both layouts and both appearances, driven with real pointer and key input; the host reads
// back the parameters and the editor settings, and sets them while the editor is open.

namespace
{
    using artwork::Appearance;

    // Places in the window. The basic panel is laid out at the same size in both layouts, so
    // its places hold in both.
    constexpr juce::Point<int> advancedSwitch { 929, 548 }, darkSwitch { 932, 712 }, logo { 240, 395 },
                               panAreaCentre { 332, 195 }, xLabel { 559, 558 }, yawLabel { 140, 741 },
                               widthLabel { 572, 686 }, densityLabel { 1296, 283 };

    // Pixels that show one thing only: a bare patch of the bottom panel; a patch of the 2-D
    // pan area's ground, where the about panel comes; where the group handle is drawn with X
    // at 1.5 (a quarter of the pan area right of its centre); the yaw knob's indicator at
    // 90 degrees (3 o'clock); the end of "Binaural(QSB)" in the output selector, which the
    // shorter "Stereo" leaves bare; the density knob of the side panel.
    const juce::Rectangle<int> panelPatch { 700, 480, 1, 1 }, groundPatch { 240, 300, 1, 1 },
                               handleWithXAt1_5 { 424, 193, 4, 4 }, yawIndicatorAt90 { 152, 740, 6, 2 },
                               endOfBinauralName { 955, 380, 20, 14 }, densityKnob { 1276, 263, 40, 40 };

    const artwork::StyleSheet& style()
    {
        static const artwork::StyleSheet sheet (juce::File (KLV_STYLE_SHEET).loadFileAsString());
        return sheet;
    }

    juce::Colour panel (Appearance appearance)     { return style().colour ("panel", appearance); }

    juce::String sizeText (juce::Point<int> size)       { return juce::String (size.x) + "x" + juce::String (size.y); }

    /** klvgui's condition that some pixel of an area shows a colour, or with !, that none does. */
    juce::String showing (juce::Colour colour)      { return colour.toDisplayString (false); }
    juce::String notShowing (juce::Colour colour)   { return "!" + showing (colour); }

    /** Steps that wait until an area shows a colour, or no longer does. */
    juce::StringArray waitFor (juce::Rectangle<int> area, const juce::String& condition)
    {
        return { "--wait-for-colour", within (area), condition };
    }

    juce::StringArray typeInto (juce::Point<int> label, const juce::String& text)
    {
        return { "--click", at (label), "--type", text, "--key", "Return" };
    }


    /** The sizes the window took, as klvgui reports them with a wait: "1407x853 1030x658". */
    juce::String sizesIn (const juce::var& result)
    {
        juce::StringArray sizes;

        for (const auto& size : *result["sizes"].getArray())
            sizes.add (size.toString());

        return sizes.joinIntoString (" ");
    }

    /** An editor setting in a state file that the host saved. */
    juce::String savedSetting (const juce::File& stateFile, const juce::String& name)
    {
        juce::MemoryBlock saved;
        stateFile.loadFileAsData (saved);
        return klvtest::savedSetting (HostedState::fromHostData (saved).block, name);
    }
}

TEST (WholeEditorWindow, opensInEachLayoutAndAppearanceTheHostSaved)
{
    const struct { const char* name; bool advanced, dark; } appearances[] {
        { "basic-light", false, false },
        { "basic-dark", false, true },
        { "advanced-light", true, false },
        { "advanced-dark", true, true },
    };

    juce::StringArray steps;

    for (const auto& a : appearances)
    {
        steps.addArray ({ "--config", a.advanced ? "isAdvanced=1" : "isAdvanced=0", "--config", a.dark ? "isDark=1" : "isDark=0",
                          "--open" });
        steps.addArray (waitFor (panelPatch, showing (panel (a.dark ? Appearance::dark : Appearance::light))));
        steps.addArray ({ "--screenshot", guiArtefact (juce::String (a.name) + ".png").getFullPathName(), "--close" });
    }

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");

    const auto opened = run.steps ("open");
    const auto shots = run.steps ("screenshot");
    ASSERT_EQ (shots.size(), 4);

    for (int i = 0; i < 4; ++i)
    {
        const auto size = appearances[i].advanced ? advancedSize : basicSize;
        EXPECT_EQ (sizeIn (opened[i]), size) << appearances[i].name << ": the first frame already has the saved size";
        EXPECT_EQ (sizeIn (shots[i]), size) << appearances[i].name;
        EXPECT_GT ((int) shots[i]["colours"], 100) << shots[i]["file"].toString();
    }
}

TEST (WholeEditorWindow, theAdvancedSwitchGrowsTheWindowOnceTheHostSavesItAndItShrinksBack)
{
    const auto advancedState = guiArtefact ("advanced.state"), basicState = guiArtefact ("basic.state");
    const auto run = runGui ({ "--open",
                               "--click", at (advancedSwitch), "--wait-for-size", sizeText (advancedSize), "--wait", "300",
                               "--get-config", "--save-state", advancedState.getFullPathName(),
                               "--click", at (advancedSwitch), "--wait-for-size", sizeText (basicSize), "--wait", "300",
                               "--get-config", "--save-state", basicState.getFullPathName(), "--close" });
    expectSucceeded (run);
    expectAllReached (run, "wait-for-size");

    const auto grown = run.steps ("wait-for-size"), waits = run.steps ("wait"), settings = run.steps ("get-config");
    EXPECT_EQ (sizesIn (grown[0]), sizeText (advancedSize)) << "one size change, straight to the advanced size";
    EXPECT_EQ (sizesIn (waits[0]), juce::String()) << "and there it stays";
    EXPECT_EQ (settings[0]["isAdvanced"].toString(), "1");
    EXPECT_EQ (savedSetting (advancedState, "isAdvanced"), "1");

    EXPECT_EQ (sizesIn (grown[1]), sizeText (basicSize));
    EXPECT_EQ (sizesIn (waits[1]), juce::String());
    EXPECT_EQ (settings[1]["isAdvanced"].toString(), "0");
    EXPECT_EQ (savedSetting (basicState, "isAdvanced"), "0");
}

TEST (WholeEditorWindow, atTheHostsScaleTheAdvancedSwitchLandsOnTheSameTwoSizesEveryTime)
{
    // On screen: each layout's size times the scale, or where that does not fit the screen
    // less 15 rows, the largest size of the layout's proportions that does, times the scale.
    const struct { juce::Point<int> screen; float scale; juce::Point<int> basic, advanced; } cases[] {
        { { 2560, 1440 }, 1.25f, { 1288, 823 },  { 1759, 1067 } },
        { { 2560, 1440 }, 2.0f,  { 2060, 1316 }, { 2326, 1410 } },     // advanced 1163 x 705 of 1280 x 720
        { { 1366, 768 },  1.25f, { 1174, 750 },  { 1237, 750 } },      // 939 x 600 and 989 x 600 of 1093 x 615
        { { 1920, 1080 }, 2.0f,  { 1644, 1050 }, { 1732, 1050 } },     // 822 x 525 and 866 x 525 of 960 x 540
    };

    // The switch sits at the same place of each layout's design, which the window scales.
    const auto switchIn = [] (juce::Point<int> window, juce::Point<int> design)
    {
        return at ({ juce::roundToInt ((float) advancedSwitch.x * (float) window.x / (float) design.x),
                     juce::roundToInt ((float) advancedSwitch.y * (float) window.y / (float) design.y) });
    };

    for (const auto& c : cases)
    {
        const auto name = sizeText (c.screen) + "-at-" + juce::String (c.scale);
        juce::StringArray steps { "--scale", juce::String (c.scale), "--open" };

        for (int i = 0; i < 3; ++i)
            steps.addArray ({ "--click", switchIn (c.basic, basicSize), "--wait-for-size", sizeText (c.advanced),
                              "--click", switchIn (c.advanced, advancedSize), "--wait-for-size", sizeText (c.basic) });

        steps.addArray ({ "--click", switchIn (c.basic, basicSize), "--wait-for-size", sizeText (c.advanced),
                          "--screenshot", guiArtefact (name + "-advanced.png").getFullPathName(), "--close" });

        const auto run = runGui (steps, c.screen);
        expectSucceeded (run);
        EXPECT_EQ (sizeIn (run.step ("open")), c.basic) << name;

        for (const auto& wait : run.steps ("wait-for-size"))
        {
            EXPECT_TRUE ((bool) wait["reached"]) << name << ": " << sizesIn (wait);
            EXPECT_EQ (wait["sizes"].size(), 1) << name << ": straight to the size, " << sizesIn (wait);
        }
    }
}

TEST (WholeEditorWindow, theDarkSwitchDarkensTheBackgroundTheHostSavesItAndItLightensAgain)
{
    const auto light = panel (Appearance::light), dark = panel (Appearance::dark);
    const auto darkShot = guiArtefact ("dark.png");
    juce::StringArray steps { "--config", "isAdvanced=1", "--open" };
    steps.addArray (waitFor (panelPatch, showing (light)));
    steps.addArray ({ "--click", at (darkSwitch) });
    steps.addArray (waitFor (panelPatch, showing (dark)));
    steps.addArray ({ "--get-config", "--screenshot", darkShot.getFullPathName(), "--click", at (darkSwitch) });
    steps.addArray (waitFor (panelPatch, showing (light)));
    steps.addArray ({ "--get-config", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");

    const auto settings = run.steps ("get-config");
    ASSERT_EQ (settings.size(), 2);
    EXPECT_EQ (settings[0]["isDark"].toString(), "1");
    EXPECT_EQ (settings[1]["isDark"].toString(), "0");
    EXPECT_EQ (settings[1]["isAdvanced"].toString(), "1") << "the appearance switch leaves the layout alone";
    EXPECT_EQ (sizeIn (run.step ("screenshot")), advancedSize);
}

TEST (WholeEditorWindow, theLogoShowsTheAboutPanelAndASecondClickANewPanAreaThatTakesInput)
{
    const auto ground = style().colour ("ground", Appearance::light);
    const auto about = guiArtefact ("about.png");
    juce::StringArray steps { "--open", "--click", at (logo) };
    steps.addArray (waitFor (groundPatch, notShowing (ground)));
    steps.addArray ({ "--screenshot", about.getFullPathName(), "--click", at (logo) });
    steps.addArray (waitFor (groundPatch, showing (ground)));

    // The handle of the new pan area, dragged a quarter of the area right: X from 0 to 1.5.
    steps.addArray ({ "--drag", at (panAreaCentre), at (panAreaCentre + juce::Point<int> (86, 0)), "--get", "X", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");
    EXPECT_NEAR (run.step ("get")["text"].toString().getFloatValue(), 1.5f, 0.05f) << run.step ("get")["text"].toString();
}

TEST (WholeEditorWindow, valuesTypedIntoEachKindOfLabelReachTheHost)
{
    const struct { juce::Point<int> label; const char* typed; const char* parameter; const char* text; } edits[] {
        { xLabel, "1.5", "X", "1.50" },
        { yawLabel, "45", "Yaw", "45" },
        { widthLabel, "2", "Width", "2.0" },
        { densityLabel, "-1.5", "Density", "-1.5" },
    };

    juce::StringArray steps { "--config", "isAdvanced=1", "--open" };

    for (const auto& e : edits)
    {
        steps.addArray (typeInto (e.label, e.typed));
        steps.addArray ({ "--get", e.parameter });
    }

    const auto run = runGui (steps);
    expectSucceeded (run);

    const auto got = run.steps ("get");
    ASSERT_EQ (got.size(), (int) std::size (edits));

    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ (got[i]["text"].toString(), edits[i].text) << edits[i].typed << " typed into the label of " << edits[i].parameter;
}

TEST (WholeEditorWindow, aPressReleasedWhileTheWindowWasAwayLeavesTheNextDragItsOwn)
{
    // A DAW hides or closes the plug-in's window under a held button (from a key, or the
    // window manager), and the release goes to another window.
    const struct { const char* name; juce::StringArray away, back; } cases[] {
        { "hidden and shown", { "--hide" }, { "--show" } },
        { "hidden, closed and reopened", { "--hide" }, { "--close", "--open" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto pressedTo = xLabel + juce::Point<int> (20, -20), draggedTo = xLabel + juce::Point<int> (30, -30);
        juce::StringArray steps { "--open", "--mouse-down", at (xLabel), "--mouse-move", at (pressedTo), "--get", "X" };
        steps.addArray (c.away);
        steps.addArray ({ "--mouse-up", at (pressedTo) });
        steps.addArray (c.back);

        for (int i = 0; i < 2; ++i)
            steps.addArray ({ "--drag", at (xLabel), at (draggedTo), "--get", "X" });

        steps.add ("--close");
        const auto run = runGui (steps);
        expectSucceeded (run);

        const auto got = run.steps ("get");
        ASSERT_EQ (got.size(), 3);
        const auto firstDrag = (double) got[1]["value"] - (double) got[0]["value"];
        const auto secondDrag = (double) got[2]["value"] - (double) got[1]["value"];
        EXPECT_GT (secondDrag, 0.0);
        EXPECT_NEAR (firstDrag, secondDrag, 1.0e-4) << "the first drag after the window came back moves X as far as the next";
    }
}

TEST (WholeEditorWindow, followsTheHostsAutomationOfXYawAndTheOutputConfiguration)
{
    // Each change first shows nowhere, then the editor shows it once it has caught up.
    const struct { const char* assignment; juce::Rectangle<int> area; juce::Colour colour; bool appears; } changes[] {
        { "X=1.5", handleWithXAt1_5, style().colour ("display"), true },
        { "Yaw=90", yawIndicatorAt90, style().colour ("rotation"), true },
        { "Output Channel Config=Stereo", endOfBinauralName, style().colour ("position"), false },
    };

    juce::StringArray steps { "--config", "isAdvanced=1", "--open" };

    for (const auto& c : changes)
    {
        steps.addArray (waitFor (c.area, c.appears ? notShowing (c.colour) : showing (c.colour)));
        steps.addArray ({ "--set", c.assignment });
        steps.addArray (waitFor (c.area, c.appears ? showing (c.colour) : notShowing (c.colour)));
    }

    const auto followed = guiArtefact ("followed.png");
    steps.addArray ({ "--screenshot", followed.getFullPathName(), "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);

    const auto waits = run.steps ("wait-for-colour");
    ASSERT_EQ (waits.size(), 2 * (int) std::size (changes));

    for (size_t i = 0; i < std::size (changes); ++i)
    {
        EXPECT_TRUE ((bool) waits[(int) (2 * i)]["reached"]) << changes[i].assignment << ": shown before it was set";
        EXPECT_TRUE ((bool) waits[(int) (2 * i + 1)]["reached"]) << changes[i].assignment << ": not followed; " << followed.getFullPathName();
    }
}

TEST (WholeEditorWindow, aRestoreWhileOpenChangesTheLayoutAndTheAppearanceOnce)
{
    const auto light = panel (Appearance::light), dark = panel (Appearance::dark);
    const auto density = style().colour ("density");
    juce::StringArray steps { "--open", "--config", "isAdvanced=1", "--wait-for-size", sizeText (advancedSize) };
    steps.addArray (waitFor (densityKnob, showing (density)));      // the side panel is laid out
    steps.addArray ({ "--wait", "300", "--config", "isDark=1" });
    steps.addArray (waitFor (panelPatch, showing (dark)));
    steps.addArray ({ "--wait", "300" });
    steps.addArray (waitFor (panelPatch, showing (dark)));
    steps.addArray ({ "--config", "isAdvanced=0", "--wait-for-size", sizeText (basicSize), "--wait", "300", "--config", "isDark=0" });
    steps.addArray (waitFor (panelPatch, showing (light)));
    steps.addArray ({ "--wait", "300", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-size");
    expectAllReached (run, "wait-for-colour");

    const auto sizes = run.steps ("wait-for-size"), waits = run.steps ("wait");
    ASSERT_EQ (waits.size(), 4);
    EXPECT_EQ (sizesIn (sizes[0]), sizeText (advancedSize)) << "straight to the advanced size";
    EXPECT_EQ (sizesIn (sizes[1]), sizeText (basicSize)) << "straight back to the basic size";

    for (const auto& wait : waits)
        EXPECT_EQ (sizesIn (wait), juce::String()) << "the window changed its size again";
}

TEST (WholeEditorWindow, withOneOfTwoEditorsClosedTheOtherStillDrawsAndTakesInput)
{
    const auto light = panel (Appearance::light), dark = panel (Appearance::dark);
    const auto display = style().colour ("display");

    // The second window, dark, covers most of the first, 40 pixels down and right of it; the
    // first shows its own panel again where the second was.
    const auto underTheSecond = panelPatch + juce::Point<int> (40, 40);
    juce::StringArray steps { "--open", "--instance", "2", "--config", "isDark=1", "--open" };
    steps.addArray ({ "--instance", "1" });
    steps.addArray (waitFor (underTheSecond, showing (dark)));
    steps.addArray ({ "--instance", "2", "--close", "--instance", "1" });
    steps.addArray (waitFor (underTheSecond, showing (light)));
    steps.addArray (waitFor (handleWithXAt1_5, notShowing (display)));
    steps.addArray (typeInto (xLabel, "1.5"));
    steps.addArray (waitFor (handleWithXAt1_5, showing (display)));
    steps.addArray ({ "--get", "X", "--instance", "2", "--get", "X", "--instance", "1", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");

    const auto got = run.steps ("get");
    ASSERT_EQ (got.size(), 2);
    EXPECT_EQ (got[0]["text"].toString(), "1.50") << "the first editor took the typed value";
    EXPECT_EQ (got[1]["text"].toString(), "0.00") << "the second instance is untouched";
}

TEST (WholeEditorWindow, aTypedValueThatIsNotANumberLeavesTheKnobAndTheKeyboardFocusWhereTheyWere)
{
    constexpr juce::Point<int> azimuthLabel { 138, 557 };
    const auto input = "Input Channel Config";

    juce::StringArray steps { "--open", "--set", "Y=1.5" };
    steps.addArray (waitForTheReadOuts());
    steps.addArray ({ "--get", input });
    steps.addArray (typeInto (azimuthLabel, "nan"));
    // Were the focus on the input selector, Return would open its list and Down Return pick the next entry.
    steps.addArray ({ "--key", "Return", "--key", "Down", "--key", "Return", "--get", input,
                      "--screenshot", guiArtefact ("after-nan.png").getFullPathName(),
                      "--drag", at (azimuthLabel), at (azimuthLabel + juce::Point<int> (20, -20)), "--get", "X",
                      "--screenshot", guiArtefact ("after-drag.png").getFullPathName(), "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);

    const auto got = run.steps ("get");
    ASSERT_EQ (got.size(), 3);
    EXPECT_EQ (got[1]["text"].toString(), got[0]["text"].toString()) << "the input selector took the keys";
    EXPECT_NE (got[2]["text"].toString(), "0.00") << "the azimuth knob no longer drags";
}

TEST (WholeEditorWindow, underAWindowManagerValuesTypedAfterEachSwitchReachTheHost)
{
    // A window manager moves the X focus away and back on each click; the value box that a
    // click opens has to keep the keyboard through that after the switches rebuilt the views.
    const auto light = panel (Appearance::light), dark = panel (Appearance::dark);
    const struct { juce::Point<int> switchAt; juce::StringArray switched; const char* typed; const char* text; } edits[] {
        { darkSwitch, waitFor (panelPatch, showing (dark)), "1.5", "1.50" },
        { darkSwitch, waitFor (panelPatch, showing (light)), "-1.5", "-1.50" },
        { advancedSwitch, { "--wait-for-size", sizeText (basicSize) }, "0.5", "0.50" },
        { advancedSwitch, { "--wait-for-size", sizeText (advancedSize) }, "-0.5", "-0.50" },
    };

    juce::StringArray steps { "--config", "isAdvanced=1", "--open" };

    for (const auto& e : edits)
    {
        steps.addArray ({ "--click", at (e.switchAt) });
        steps.addArray (e.switched);
        steps.addArray (typeInto (xLabel, e.typed));
        steps.addArray ({ "--get", "X" });
    }

    const auto typed = guiArtefact ("typed-after-switches.png");
    steps.addArray ({ "--screenshot", typed.getFullPathName(), "--close" });

    const auto run = runGui (steps, defaultScreen, WindowManager::openbox);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");
    expectAllReached (run, "wait-for-size");

    const auto got = run.steps ("get");
    ASSERT_EQ (got.size(), (int) std::size (edits));

    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ (got[i]["text"].toString(), juce::String (edits[i].text)) << edits[i].typed << " typed after switch " << i + 1;
}

TEST (WholeEditorWindow, aValueBoxHoldsTheKeysOnlyWhileItIsEdited)
{
    // The plug-in's window takes the X input focus for the value box being edited and gives
    // it back to the host's window once Return ends the edit, so that the host gets the keys
    // the editor has no use for. (This host itself hands the focus on to the plug-in's window
    // when its own window gains it, as a click under a window manager does.)
    const struct { const char* what; juce::StringArray steps; const char* focus; } steps[] {
        { "a click on the X value box", { "--click", at (xLabel) }, "plugin" },
        { "typing and Return", { "--type", "1.5", "--key", "Return" }, "host" },
    };

    juce::StringArray arguments { "--open" };

    for (const auto& s : steps)
    {
        arguments.addArray (s.steps);
        arguments.add ("--get-focus");
    }

    arguments.addArray ({ "--get", "X", "--close" });

    const auto run = runGui (arguments);
    expectSucceeded (run);

    const auto focus = run.steps ("get-focus");
    ASSERT_EQ (focus.size(), (int) std::size (steps));

    for (int i = 0; i < focus.size(); ++i)
        EXPECT_EQ (focus[i]["focus"].toString(), juce::String (steps[i].focus)) << "after " << steps[i].what;

    EXPECT_EQ (run.step ("get")["text"].toString(), "1.50") << "the value typed while the plug-in held the keys";
}
