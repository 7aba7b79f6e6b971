/*
 * Starts klvgui on the built bundle under a private X server of the given screen size, and gives
 * the tests small helpers around a run: checking that it succeeded, checking that every step of
 * one action reached its goal, and turning points and sizes to and from the text and results
 * klvgui uses.
 */
#include "GuiProcess.h"

#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

namespace klvtest
{

HostRun runGui (const juce::StringArray& steps, juce::Point<int> screen)
{
    const PrivateDisplay display (screen.x, screen.y);

    // An empty name means no server started; the returned run keeps exit code -1 and no results,
    // so expectSucceeded fails and prints this message.
    if (display.getName().isEmpty())
    {
        HostRun failed;
        failed.err = "no private X server (is Xvfb installed?)";
        return failed;
    }

    // env sets DISPLAY for the child alone; the bundle path comes before the steps.
    juce::StringArray command { "env", "DISPLAY=" + display.getName(), KLV_GUI_PATH, klvBundle().getFullPathName() };
    command.addArray (steps);
    return runCommand (command);
}

void expectSucceeded (const HostRun& run)
{
    // An ASSERT here returns only from this helper, which is why the tests wrap it in
    // ASSERT_NO_FATAL_FAILURE when they must stop.
    ASSERT_EQ (run.exitCode, 0) << run.err;
    ASSERT_TRUE (run.results.isArray()) << run.out;
}

void expectAllReached (const HostRun& run, const juce::String& action)
{
    for (const auto& result : run.steps (action))
        EXPECT_TRUE ((bool) result["reached"]) << action << " " << juce::JSON::toString (result, true);
}

juce::String at (juce::Point<int> p)
{
    // For example {929, 548} becomes "929,548".
    return juce::String (p.x) + "," + juce::String (p.y);
}

juce::Point<int> sizeIn (const juce::var& result)
{
    return { (int) result["width"], (int) result["height"] };
}

} // namespace klvtest
