#include "support/editor/ScenePixels.h"
#include "support/host/GuiProcess.h"
#include "support/host/SwitchClicks.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>

using namespace klvtest;

// The plug-in's editor open in a window of the built VST3 bundle, its 3-D view drawing, while
// a host plays through it: klvgui's audio thread calls the block callback at real-time pace,
// every automatable parameter at a random value before each block, while its message thread,
// which runs the editor, switches the input and output configurations at random.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // The advanced-mode switch sits at the same place in both sizes of the window.
    constexpr juce::Point<int> advancedSwitch { 929, 548 };

    // The 2-D pan area and the 3-D view of the basic window.
    const juce::Rectangle<int> panArea { 160, 23, 344, 344 }, sceneView { 525, 23, 344, 344 };

    /** What a host's audio thread must never get from the plug-in: a sample that is not
        finite, a click beyond its fades at a switch, a heap call of its library. */
    void expectPlayedCleanly (const juce::var& played)
    {
        const auto statistics = played["statistics"];
        EXPECT_EQ (statistics["nonFinite"], juce::var (0));
        EXPECT_GT ((float) statistics["peak"], 0.01f) << "it sounded";
        expectSwitchesWithoutClicks (played["automation"], (float) statistics["peak"], sampleRate, blockSize);
        EXPECT_GT ((int) played["countedBlocks"], 0);

       #if defined (__SANITIZE_ADDRESS__)
        EXPECT_EQ (played["heapCalls"].toString(), "uncounted") << "the heap is the sanitizer's";
       #else
        EXPECT_EQ (played["heapCalls"]["allocations"], juce::var (0));
        EXPECT_EQ (played["heapCalls"]["releases"], juce::var (0));
       #endif
    }

    /** The pixels of an area that differ between two screenshots. */
    int changedPixels (const juce::var& first, const juce::var& second, juce::Rectangle<int> area)
    {
        const auto a = juce::ImageFileFormat::loadFrom (juce::File (first["file"].toString()));
        const auto b = juce::ImageFileFormat::loadFrom (juce::File (second["file"].toString()));
        EXPECT_TRUE (a.isValid() && b.isValid()) << first["file"].toString() << ", " << second["file"].toString();
        int count = 0;

        for (int y = area.getY(); a.isValid() && b.isValid() && y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }

    /** Two screenshots, the second once both views have drawn something new: in both the
        views must have followed the automation. */
    juce::StringArray twoScreenshots (const juce::String& name)
    {
        return { "--screenshot", guiArtefact (name + "-1.png").getFullPathName(),
                 "--wait-for-change", within (panArea), "--wait-for-change", within (sceneView),
                 "--screenshot", guiArtefact (name + "-2.png").getFullPathName() };
    }

    void expectBothViewsChanged (const HostRun& run)
    {
        const auto changes = run.steps ("wait-for-change");
        ASSERT_EQ (changes.size(), 2);
        EXPECT_TRUE ((bool) changes[0]["reached"]) << "the pan area drew nothing new";
        EXPECT_TRUE ((bool) changes[1]["reached"]) << "the 3-D view drew nothing new";
    }

    // Enough pixels to tell a view that moved from one that stood still.
    constexpr int movedPixels = 100;
}

TEST (EditorUnderAudio, theEditorOpenWhileAutomationAndSwitchesPlayKeepsTheAudioCleanAndTheEditorResponsive)
{
    juce::StringArray steps { "--play", "20240612:2", "--open", "--wait", "1500" };
    steps.addArray (twoScreenshots ("basic"));
    steps.addArray ({ "--click", at (advancedSwitch), "--wait-for-size", "1407x853", "--wait", "1500",
                      "--screenshot", guiArtefact ("advanced.png").getFullPathName(),
                      "--click", at (advancedSwitch), "--wait-for-size", "1030x658", "--wait", "1500",
                      "--get", "Master Gain", "--close", "--wait", "500", "--stop" });
    const auto run = runGui (steps);
    ASSERT_NO_FATAL_FAILURE (expectSucceeded (run));

    const auto played = run.step ("stop");
    expectPlayedCleanly (played);
    EXPECT_GE (played["automation"]["switches"].size(), 4) << "the configurations switched while the editor was open";

    // The editor answered its user and followed the host while the audio played.
    const auto sizes = run.steps ("wait-for-size");
    ASSERT_EQ (sizes.size(), 2);
    EXPECT_TRUE ((bool) sizes[0]["reached"]) << "the click on the advanced switch went unanswered";
    EXPECT_TRUE ((bool) sizes[1]["reached"]) << "the second click went unanswered";
    EXPECT_TRUE (run.step ("get")["text"].toString().endsWith ("dB"));

    expectBothViewsChanged (run);
    const auto shots = run.steps ("screenshot");
    ASSERT_EQ (shots.size(), 3);
    EXPECT_GT (changedPixels (shots[0], shots[1], panArea), movedPixels) << "the pan area stood still under automation";
    EXPECT_GT (changedPixels (shots[0], shots[1], sceneView), movedPixels) << "the 3-D view stood still under automation";
}

TEST (EditorUnderAudio, openedAndClosedFiftyTimesWhileAudioPlaysItsThreadsAndMemoryStayAsAfterTheFirstOpening)
{
    constexpr int openings = 50;
    juce::StringArray steps { "--play", "7:0", "--open", "--close", "--wait", "1000" };

    for (int i = 1; i < openings; ++i)
        steps.addArray ({ "--open", "--close" });

    steps.addArray ({ "--wait", "1000", "--stop" });
    const auto run = runGui (steps);
    ASSERT_NO_FATAL_FAILURE (expectSucceeded (run));

    EXPECT_EQ (run.steps ("open").size(), openings);
    expectPlayedCleanly (run.step ("stop"));

    const auto waits = run.steps ("wait");
    ASSERT_EQ (waits.size(), 2);
    EXPECT_EQ ((int) waits[1]["threads"], (int) waits[0]["threads"]) << "threads after the first closing and after the last";

   #if ! defined (__SANITIZE_ADDRESS__)
    // Resident memory may wander by what the heap, the framework's caches and the OpenGL driver
    // keep for reuse, up to some 5 MB here, not by anything like an open editor's worth (the
    // benchmark's figure). Under AddressSanitizer freed blocks wait in its quarantine instead, and
    // its leak check stands in.
    constexpr juce::int64 memoryTolerance = 8 * 1024 * 1024;
    EXPECT_LE ((juce::int64) waits[1]["residentBytes"] - (juce::int64) waits[0]["residentBytes"], memoryTolerance)
        << "resident bytes after the first closing " << waits[0]["residentBytes"].toString()
        << ", after the last " << waits[1]["residentBytes"].toString();
   #endif
}

TEST (EditorUnderAudio, twoInstancesPlayWithTheirEditorsOpenAndTheOneLeftKeepsPlayingAndDrawingWhenTheOtherCloses)
{
    juce::StringArray steps { "--play", "11:1", "--open",
                              "--instance", "2", "--play", "12:1", "--open", "--wait", "1500",
                              "--instance", "1", "--close", "--stop",
                              "--instance", "2", "--wait", "500" };
    steps.addArray (twoScreenshots ("second"));
    steps.addArray ({ "--click", at (advancedSwitch), "--wait-for-size", "1407x853", "--wait", "1000", "--stop", "--close" });
    const auto run = runGui (steps);
    ASSERT_NO_FATAL_FAILURE (expectSucceeded (run));

    const auto stops = run.steps ("stop");
    ASSERT_EQ (stops.size(), 2);
    {
        SCOPED_TRACE ("the instance closed first");
        expectPlayedCleanly (stops[0]);
    }
    {
        SCOPED_TRACE ("the instance left playing");
        expectPlayedCleanly (stops[1]);
    }

    // Its views still follow the automation that its audio thread delivers.
    expectBothViewsChanged (run);
    const auto shots = run.steps ("screenshot");
    ASSERT_EQ (shots.size(), 2);
    EXPECT_GT (changedPixels (shots[0], shots[1], panArea), movedPixels) << "the editor left open, or its audio, stood still";
    EXPECT_GT (changedPixels (shots[0], shots[1], sceneView), movedPixels) << "its 3-D view stood still";
    EXPECT_TRUE ((bool) run.step ("wait-for-size")["reached"]) << "the editor left open no longer takes input";
}

TEST (EditorUnderAudio, onceAHostStopsPlayingTheEditorOpenOrReopenedShowsTheValuesItSets)
{
    // The host's values once it stopped playing, X and the gain as a user would set them in
    // the host's own controls: the read-outs, the knobs, the gain slider and both views must
    // show them as an editor of an instance that never played does.
    const juce::StringArray hostValues { "X=0", "Y=1.2", "Z=-0.6", "Master Gain=-6.0dB" };
    const juce::Rectangle<int> positionPanel { 90, 515, 730, 85 }, gainSlider { 905, 100, 38, 222 }, gainReadOut { 899, 330, 100, 26 };
    const auto neverPlayed = guiArtefact ("never-played.png");

    const auto setHostValues = [&] (juce::StringArray& steps)
    {
        for (const auto& value : hostValues)
            steps.addArray ({ "--set", value });
    };

    const auto waitUntilShowingTheHostValues = [&] (juce::StringArray& steps)
    {
        for (const auto& area : { positionPanel, gainSlider, gainReadOut, panArea, sceneView })
            steps.addArray ({ "--wait-for-picture", within (area), neverPlayed.getFullPathName() });
    };

    // The picture to match: an instance that never played, its editor opened on the values,
    // taken once every read-out shows its text and the 3-D view draws the source (mono, at the
    // group's centre) where they put it.
    const auto source = windowPixelOf (tessaline::SceneProjection::toView ({ 0.0, 1.2, -0.6 }), sceneView);
    const auto sourceMiddle = sourceAtlasColour (tessaline::sourceAtlasCells (tessaline::ChannelConfigIds::monoInput)[0], 32);
    juce::StringArray steps { "--instance", "2" };
    setHostValues (steps);
    steps.add ("--open");
    steps.addArray (waitForTheReadOuts());
    steps.addArray ({ "--wait-for-colour", at (source), sourceMiddle.toDisplayString (false),
                      "--screenshot", neverPlayed.getFullPathName(), "--close" });

    // Played with automation, then stopped: the host sets its values with the editor open.
    steps.addArray ({ "--instance", "1", "--play", "4:0", "--open", "--wait", "2000", "--wait-for-change", within (panArea), "--stop" });
    setHostValues (steps);
    waitUntilShowingTheHostValues (steps);
    steps.addArray ({ "--screenshot", guiArtefact ("stopped-and-set.png").getFullPathName(), "--close", "--open" });
    waitUntilShowingTheHostValues (steps);
    steps.addArray ({ "--screenshot", guiArtefact ("reopened.png").getFullPathName(), "--get", "X", "--get", "Master Gain", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");
    expectAllReached (run, "wait-for-change");
    expectPlayedCleanly (run.step ("stop"));

    const auto pictures = run.steps ("wait-for-picture");
    ASSERT_EQ (pictures.size(), 10);

    for (int i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE ((bool) pictures[i]["reached"]) << (i < 5 ? "the open editor" : "the reopened editor") << ", area " << i % 5
                                                   << ": " << pictures[i]["pixels"].toString() << " pixels differ";

    const auto got = run.steps ("get");
    ASSERT_EQ (got.size(), 2);
    EXPECT_EQ (got[0]["text"].toString(), "0.00");
    EXPECT_EQ (got[1]["text"].toString(), "-6.0dB");
}
