/*
 * Tests the GUI host by starting it with a list of command-line steps through runGui, then reading
 * each step's result record back by its action name with step or steps. The steps run in the order
 * given, against one editor window that opens and closes. They set state, wait for a condition, or
 * capture the screen. Each wait records whether it was reached, so a test checks that flag before
 * it trusts the values read. The last test covers the other path: bad steps end the run with exit
 * code 1 and one error line.
 */
#include "support/host/GuiProcess.h"

#include <gtest/gtest.h>

using namespace klvtest;

TEST (KlvGui, opensTheEditorInAWindowLooksAtItAndClosesIt)
{
    const auto screenshot = guiArtefact ("open.png");
    // The wait after the close reports a width of 0, which is checked at the end to show the
    // window is gone.
    const auto run = runGui ({ "--open", "--screenshot", screenshot.getFullPathName(), "--close", "--wait", "50" });
    expectSucceeded (run);

    const auto opened = run.step ("open");
    EXPECT_GT ((int) opened["width"], 100);
    EXPECT_GT ((int) opened["height"], 100);
    EXPECT_GT ((double) opened["openMs"], 0.0);

    const auto shot = run.step ("screenshot");
    EXPECT_TRUE (screenshot.existsAsFile());
    EXPECT_EQ (shot["width"], opened["width"]);
    EXPECT_EQ (shot["height"], opened["height"]);
    // A window painted in one colour only counts as blank.
    EXPECT_GT ((int) shot["colours"], 1) << "a blank window";

    EXPECT_EQ ((int) run.step ("wait")["width"], 0) << "closed, there is no window";
}

TEST (KlvGui, setsAndReadsParametersAndEditorSettingsWhileTheEditorIsOpen)
{
    const auto run = runGui ({ "--open", "--set", "Master Gain=-6", "--get", "Master Gain",
                               "--config", "isDark=1", "--get-config", "--close" });
    expectSucceeded (run);

    // The read-back is the parameter's display text, so the value set as -6 comes back formatted
    // as "-6.0dB".
    EXPECT_EQ (run.step ("get")["text"].toString(), "-6.0dB");
    EXPECT_EQ (run.step ("config")["isDark"].toString(), "1");
    EXPECT_EQ (run.step ("get-config")["isDark"].toString(), "1");
    // Settings never changed are reported too, at their defaults.
    EXPECT_EQ (run.step ("get-config")["isAdvanced"].toString(), "0");
}

TEST (KlvGui, waitsUntilAParameterShowsAValueComparedAsItsTextOrShowsAnother)
{
    // Playing sets every automatable parameter at random, from the audio thread.
    const auto run = runGui ({ "--set", "Master Gain=-6", "--wait-for-parameter", "Master Gain=-6",
                               "--wait-for-parameter", "Master Gain!=0", "--play", "7:0", "--wait-for-parameter", "X!=0.00", "--stop" });
    expectSucceeded (run);

    const auto waits = run.steps ("wait-for-parameter");
    ASSERT_EQ (waits.size(), 3);

    for (const auto& wait : waits)
        EXPECT_TRUE ((bool) wait["reached"]) << juce::JSON::toString (wait, true);

    EXPECT_EQ (waits[0]["text"].toString(), "-6.0dB");
    // The "!=" wait is reached at once, because "-6.0dB" already differs from the zero it is
    // compared against.
    EXPECT_EQ (waits[1]["text"].toString(), "-6.0dB");
    EXPECT_NE (waits[2]["text"].toString(), "0.00");
}

TEST (KlvGui, waitsUntilTheWindowHasASizeOrLeavesIt)
{
    // A leading "!" waits until the window leaves that size. Turning on the advanced view widens
    // it from 1030 to 1407.
    const auto run = runGui ({ "--open", "--config", "isAdvanced=1", "--wait-for-size", "!1030x658",
                               "--config", "isAdvanced=0", "--wait-for-size", "1030x658", "--close" });
    expectSucceeded (run);

    const auto sizes = run.steps ("wait-for-size");
    ASSERT_EQ (sizes.size(), 2);

    for (const auto& size : sizes)
        EXPECT_TRUE ((bool) size["reached"]) << juce::JSON::toString (size, true);

    EXPECT_EQ ((int) sizes[0]["width"], 1407) << "left the basic size for the advanced one";
    EXPECT_EQ ((int) sizes[1]["width"], 1030);
}

TEST (KlvGui, setsTheHostsScaleForTheNextOpeningAndForTheOpenEditor)
{
    const auto run = runGui ({ "--scale", "1.5", "--open", "--scale", "1", "--wait-for-size", "1030x658", "--close",
                               "--open", "--close" });
    expectSucceeded (run);

    const auto opened = run.steps ("open");
    ASSERT_EQ (opened.size(), 2);
    // A scale given before --open applies when the editor opens: 1030 x 1.5 = 1545 and 658 x 1.5 =
    // 987.
    EXPECT_EQ (sizeIn (opened[0]), juce::Point<int> (1545, 987)) << "1030 x 658 at 1.5";
    EXPECT_TRUE ((bool) run.step ("wait-for-size")["reached"]);
    // The later --scale 1 resized the open editor, and it also stays in force for the second
    // opening.
    EXPECT_EQ (sizeIn (opened[1]), basicSize) << "the last scale holds";
}

TEST (KlvGui, waitsUntilAnAreaOfTheScreenChanges)
{
    // The pan area of the basic window follows the parameters that playing sets at random.
    const auto run = runGui ({ "--play", "7:0", "--open", "--wait-for-change", "160,23,344,344", "--close", "--stop" });
    expectSucceeded (run);

    const auto changed = run.step ("wait-for-change");
    EXPECT_TRUE ((bool) changed["reached"]);
    EXPECT_GT ((int) changed["pixels"], 0);
}

TEST (KlvGui, waitsUntilAnAreaShowsWhatAPictureShowsThere)
{
    // A reopened editor comes to show its position panel as the first one did; the dark
    // appearance's panel never shows in the light one.
    const auto light = guiArtefact ("light.png"), dark = guiArtefact ("dark.png");
    const juce::String positionPanel = "90,515,730,85";
    juce::StringArray steps;

    // The dark picture is taken first, then the light one. Each is taken after the read-outs
    // settle, so the panel shows its final state.
    for (const auto& [setting, picture] : { std::pair { "isDark=1", dark }, std::pair { "isDark=0", light } })
    {
        steps.addArray ({ "--config", setting, "--open" });
        steps.addArray (waitForTheReadOuts());
        steps.addArray ({ "--screenshot", picture.getFullPathName(), "--close" });
    }

    // This opening follows isDark=0, the last setting, so it matches the light picture exactly and
    // never matches the dark one.
    steps.addArray ({ "--open", "--wait-for-picture", positionPanel, light.getFullPathName(),
                      "--wait-for-picture", positionPanel, dark.getFullPathName(), "--close" });
    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");

    const auto pictures = run.steps ("wait-for-picture");
    ASSERT_EQ (pictures.size(), 2);
    EXPECT_TRUE ((bool) pictures[0]["reached"]) << juce::JSON::toString (pictures[0], true);
    EXPECT_EQ ((int) pictures[0]["pixels"], 0);
    // The dark wait gives up unreached, and its pixel count tells how much of the area still
    // differs.
    EXPECT_FALSE ((bool) pictures[1]["reached"]);
    EXPECT_GT ((int) pictures[1]["pixels"], 1000) << "the whole panel differs";
}

TEST (KlvGui, refusesWhatItCannotDoWithOneErrorLine)
{
    // Each case pairs steps that must fail with text its error line must contain. A doubled "!"
    // before a size leaves the second one in the value it calls malformed.
    const struct { juce::StringArray steps; const char* message; } cases[] {
        { { "--click", "10,10" },                 "the editor is not open" },
        { { "--open", "--open" },                 "the editor is open already" },
        { { "--wheel", "10,10" },                 "--wheel needs a value" },
        { { "--drag", "10,10", "20" },            "malformed window position '20'" },
        { { "--drag-until", "10,10", "20,20" },   "--drag-until needs a value" },
        { { "--wait-for-colour", "10,10", "red" }, "expects a colour RRGGBB or !RRGGBB, not 'red'" },
        { { "--wait-for-colour", "10,10", "!!00ff00" }, "not '!!00ff00'" },
        { { "--wait-for-colour", "10,10,5", "00ff00" }, "malformed window area '10,10,5'" },
        { { "--wait-for-colour", "10,10,0,5", "00ff00" }, "empty window area '10,10,0,5'" },
        { { "--wait-for-size", "!!1030x658" },    "malformed window size '!1030'" },
        { { "--wait-for-change", "10,10" },       "the editor is not open" },
        { { "--wait-for-change", "10,10,5" },     "malformed window area '10,10,5'" },
        { { "--wait-for-picture", "10,10,5,5" },  "--wait-for-picture needs a value" },
        { { "--open", "--wait-for-picture", "10,10,5,5", "nowhere.png" }, "no picture holding the area" },
        { { "--wait-for-parameter", "X" },        "--wait-for-parameter expects name=value, not 'X'" },
        { { "--wait-for-parameter", "Loudness!=1" }, "unknown parameter 'Loudness'" },
        { { "--wait-for-parameter", "X!=" },      "no value given for 'X'" },
        { { "--config", "isLoud=1" },             "no 'isLoud'" },
        { { "--stop" },                           "the plug-in is not playing" },
        { { "--play", "7", "--play", "8" },       "the plug-in plays already" },
        { { "--play", "7:-1" },                   "the switch rate must be at least 0" },
        { { "--wait", "5", "--button", "3" },     "--button is given after the last step" },
        { { "--frobnicate" },                     "unknown option '--frobnicate'" },
        { { "--scale", "0" },                     "the scale must be from 0.5 to 4, not '0'" },
        { { "--scale", "large" },                 "malformed scale 'large'" },
    };

    for (const auto& c : cases)
    {
        const auto run = runGui (c.steps);
        EXPECT_EQ (run.exitCode, 1) << c.steps.joinIntoString (" ");
        EXPECT_TRUE (run.err.startsWith ("klvgui: ")) << run.err;
        EXPECT_TRUE (run.err.contains (c.message)) << run.err;
        // After trimming, the error must be one line, starting with the tool's name.
        EXPECT_EQ (run.err.trim().indexOfChar ('\n'), -1) << run.err;
    }
}
