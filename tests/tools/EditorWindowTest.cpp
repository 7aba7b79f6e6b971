#include "GuiProcess.h"
#include "resources/artwork/StyleSheet.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

using namespace klvtest;

// The plug-in's own editor through the built VST3 bundle, in a real window, as a DAW shows it.

namespace
{
    // A bare patch of the bottom panel, at the same place in both layouts: once it shows the
    // panel's colour, the application has laid out and drawn.
    constexpr juce::Point<int> panelPatch { 700, 480 };

    juce::String panel (artwork::Appearance appearance)
    {
        return artwork::StyleSheet (juce::File (KLV_STYLE_SHEET).loadFileAsString()).colour ("panel", appearance).toDisplayString (false);
    }
}

TEST (EditorWindow, opensAtTheBasicSizeAndDraws)
{
    const auto screenshot = guiArtefact ("basic.png");
    const auto run = runGui ({ "--open", "--wait-for-colour", at (panelPatch), panel (artwork::Appearance::light),
                               "--screenshot", screenshot.getFullPathName(), "--close" });
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");

    EXPECT_EQ (sizeIn (run.step ("open")), basicSize);
    EXPECT_EQ (sizeIn (run.step ("screenshot")), basicSize);
    EXPECT_GT ((int) run.step ("screenshot")["colours"], 1) << "a blank window: " << screenshot.getFullPathName();
}

TEST (EditorWindow, theAdvancedModeSetByTheHostResizesTheWindowAndBack)
{
    const auto screenshot = guiArtefact ("advanced.png");
    const auto run = runGui ({ "--open",
                               "--config", "isAdvanced=1", "--wait-for-size", "1407x853",
                               "--screenshot", screenshot.getFullPathName(),
                               "--config", "isAdvanced=0", "--wait-for-size", "1030x658",
                               "--close" });
    expectSucceeded (run);

    const auto sizes = run.steps ("wait-for-size");
    ASSERT_EQ (sizes.size(), 2);
    EXPECT_TRUE ((bool) sizes[0]["reached"]) << sizeIn (sizes[0]).toString();
    EXPECT_EQ (sizeIn (run.step ("screenshot")), advancedSize);
    EXPECT_GT ((int) run.step ("screenshot")["colours"], 1) << "a blank window: " << screenshot.getFullPathName();
    EXPECT_TRUE ((bool) sizes[1]["reached"]) << sizeIn (sizes[1]).toString();
}

TEST (EditorWindow, theResizeCornerKeepsTheAspectRatioUnderARealDrag)
{
    const auto run = runGui ({ "--open", "--drag", "1024,652", "1224,852", "--wait-for-size", "!1030x658", "--close" });
    expectSucceeded (run);
    expectAllReached (run, "wait-for-size");

    const auto size = sizeIn (run.step ("wait-for-size"));
    EXPECT_GT (size.x, basicSize.x) << "the drag did not grow the editor";
    EXPECT_NEAR ((double) size.x / size.y, 1030.0 / 658.0, 0.01) << size.toString();
}

TEST (EditorWindow, closesAndReopensTwentyTimesWithoutGrowingItsThreads)
{
    juce::StringArray steps { "--open", "--close", "--wait", "200" };

    for (int i = 1; i < 20; ++i)
        steps.addArray ({ "--open", "--close" });

    steps.addArray ({ "--wait", "200" });
    const auto run = runGui (steps);
    expectSucceeded (run);

    EXPECT_EQ (run.steps ("open").size(), 20);
    const auto waits = run.steps ("wait");
    ASSERT_EQ (waits.size(), 2);
    EXPECT_LE ((int) waits[1]["threads"], (int) waits[0]["threads"]) << "threads after the first closing and after the last";
}

TEST (EditorWindow, twoInstancesOpenAtOnceAndEachKeepsWorkingWhenTheOtherCloses)
{
    // The second window, dark, 40 pixels down and right of the first, covers the first's light
    // panel there until it closes.
    using artwork::Appearance;
    const auto first = guiArtefact ("first.png"), second = guiArtefact ("second.png");
    const auto run = runGui ({ "--open", "--instance", "2", "--config", "isDark=1", "--open",
                               "--config", "isAdvanced=1", "--wait-for-size", "1407x853", "--close",
                               "--instance", "1", "--wait-for-colour", at (panelPatch + juce::Point<int> (40, 40)), panel (Appearance::light),
                               "--screenshot", first.getFullPathName(),
                               "--drag", "1024,652", "1124,752", "--wait-for-size", "!1030x658",
                               "--instance", "2", "--open", "--instance", "1", "--close",
                               "--instance", "2", "--wait-for-colour", at (panelPatch), panel (Appearance::dark),
                               "--screenshot", second.getFullPathName(), "--close" });
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");

    const auto opened = run.steps ("open");
    ASSERT_EQ (opened.size(), 3);
    EXPECT_EQ (sizeIn (opened[0]), basicSize);
    EXPECT_EQ (sizeIn (opened[1]), basicSize);
    EXPECT_EQ (sizeIn (opened[2]), advancedSize) << "the second instance reopens in the mode it was left in";

    // The first editor still paints what the second one covered, and still takes input.
    const auto shots = run.steps ("screenshot");
    ASSERT_EQ (shots.size(), 2);
    EXPECT_EQ (sizeIn (shots[0]), basicSize);
    EXPECT_GT ((int) shots[0]["colours"], 1) << first.getFullPathName();
    const auto grown = run.steps ("wait-for-size");
    ASSERT_EQ (grown.size(), 2);
    EXPECT_TRUE ((bool) grown[1]["reached"]) << "the first editor no longer takes input";
    EXPECT_GT ((int) grown[1]["width"], basicSize.x);

    EXPECT_EQ (sizeIn (shots[1]), advancedSize);
    EXPECT_GT ((int) shots[1]["colours"], 1) << second.getFullPathName();
}
