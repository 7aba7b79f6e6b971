/*
 * Starts klvgui on a private X server and checks what it printed. The small helpers turn points
 * and areas into the comma-separated text its steps take, and read sizes back from its JSON
 * results.
 */
#include "support/host/GuiProcess.h"

#include <gtest/gtest.h>

namespace klvtest
{

HostRun runGui (const juce::StringArray& steps, juce::Point<int> screen, WindowManager windowManager)
{
    const PrivateDisplay display (screen.x, screen.y, windowManager);

    // An empty name means no display could be started, so the run is reported as failed: only err
    // is set, and exitCode keeps its default of -1.
    if (display.getName().isEmpty())
    {
        HostRun failed;
        failed.err = "no private X server (are Xvfb and the window manager asked for installed?)";
        return failed;
    }

    // env sets DISPLAY for the child alone; the bundle path comes first and the caller's steps
    // follow it.
    juce::StringArray command { "env", "DISPLAY=" + display.getName(), KLV_GUI_PATH, klvBundle().getFullPathName() };
    command.addArray (steps);
    return runCommand (command);
}

void expectSucceeded (const HostRun& run)
{
    ASSERT_EQ (run.exitCode, 0) << run.err;
    ASSERT_TRUE (run.results.isArray()) << run.out;
}

void expectAllReached (const HostRun& run, const juce::String& action)
{
    // Every result whose action matches is checked, so a wait that appears several times must
    // succeed each time.
    for (const auto& result : run.steps (action))
        EXPECT_TRUE ((bool) result["reached"]) << action << " " << juce::JSON::toString (result, true);
}

juce::String at (juce::Point<int> p)
{
    return juce::String (p.x) + "," + juce::String (p.y);
}

juce::Point<int> sizeIn (const juce::var& result)
{
    return { (int) result["width"], (int) result["height"] };
}

juce::String within (juce::Rectangle<int> area)
{
    return at (area.getPosition()) + "," + juce::String (area.getWidth()) + "," + juce::String (area.getHeight());
}

juce::StringArray waitForTheReadOuts()
{
    // Each area goes to klvgui as x,y,w,h; for example { 120, 548, 36, 20 } becomes
    // "120,548,36,20".
    const juce::Rectangle<int> readOuts[] { { 120, 548, 36, 20 }, { 240, 548, 36, 20 }, { 362, 548, 36, 20 },
                                            { 532, 548, 55, 20 }, { 641, 548, 55, 20 }, { 752, 548, 55, 20 },
                                            { 900, 333, 96, 20 } };
    const auto textColour = "ff9898";
    juce::StringArray steps;

    for (const auto& area : readOuts)
        steps.addArray ({ "--wait-for-colour", within (area), textColour });

    return steps;
}

} // namespace klvtest
