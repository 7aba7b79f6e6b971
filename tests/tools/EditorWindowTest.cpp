#include "support/host/GuiProcess.h"
#include "resources/artwork/StyleSheet.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <vector>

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

TEST (EditorWindow, theResizeCornerFollowsThePointerKeepingTheProportionsAndTheLimits)
{
    // Drags of the corner, 6 pixels inside the window's bottom right, in ten steps each, one
    // after the other. The side the pointer moves further along leads and the other keeps the
    // layout's proportions; the display (1920 x 1080, of which the window may take 1065 in
    // height) and the layout's own size bound it.
    struct Drag { juce::Point<int> to, size; const char* what; };
    const struct { const char* layout; juce::Point<int> size; std::vector<Drag> drags; } layouts[] {
        { "isAdvanced=0", basicSize, { { { 1224, 852 }, { 1343, 858 }, "down and right: the height leads" },
                                       { { 1537, 872 }, { 1543, 986 }, "mostly right: the width leads" },
                                       { { 1900, 1075 }, { 1667, 1065 }, "beyond the display: as tall as it may be" },
                                       { { 500, 300 }, { 1030, 658 }, "far up and left: no smaller than the layout" } } },
        { "isAdvanced=1", advancedSize, { { { 1601, 1047 }, { 1737, 1053 }, "down and right: the height leads" },
                                          { { 900, 500 }, { 1407, 853 }, "far up and left: no smaller than the layout" } } },
    };

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.layout);
        juce::StringArray steps { "--config", layout.layout, "--open" };
        auto corner = layout.size - juce::Point<int> (6, 6);

        for (const auto& d : layout.drags)
        {
            steps.addArray ({ "--drag", at (corner), at (d.to), "--wait-for-size", juce::String (d.size.x) + "x" + juce::String (d.size.y) });
            corner = d.size - juce::Point<int> (6, 6);
        }

        const auto run = runGui (steps);
        expectSucceeded (run);

        const auto sizes = run.steps ("wait-for-size");
        ASSERT_EQ (sizes.size(), (int) layout.drags.size());

        for (size_t i = 0; i < layout.drags.size(); ++i)
            EXPECT_EQ (sizeIn (sizes[(int) i]), layout.drags[i].size)
                << layout.drags[i].what << "; sizes taken: " << juce::JSON::toString (sizes[(int) i]["sizes"], true);

        // Every step of the first drag grows the window, and the host sees each drawn whole at
        // its new size: the editor benchmark times these steps.
        const auto* stepTimes = run.steps ("drag")[0]["resizeStepMs"].getArray();
        ASSERT_NE (stepTimes, nullptr);
        EXPECT_EQ (stepTimes->size(), 10);

        for (const auto& ms : *stepTimes)
            EXPECT_GT ((double) ms, 0.0);
    }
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

TEST (EditorWindow, hiddenShownAndReopenedAgainAndAgainInTheAdvancedLayoutWithoutAnXError)
{
    // klvgui fails on any X error of its process, the plug-in's included. A DAW hides the
    // window it closes and may delete the editor later, while it is hidden.
    juce::StringArray steps { "--config", "isAdvanced=1" };

    for (int i = 0; i < 15; ++i)
        steps.addArray ({ "--open", "--hide", "--show", "--hide", "--close" });

    steps.addArray ({ "--open", "--wait-for-size", "1407x853", "--close" });
    const auto run = runGui (steps);
    expectSucceeded (run);

    EXPECT_EQ (run.steps ("show").size(), 15);
    expectAllReached (run, "wait-for-size");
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
