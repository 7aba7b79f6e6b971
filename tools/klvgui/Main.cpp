#include "klvgui/GuiCommandLine.h"
#include "klvgui/GuiSession.h"
#include "klvgui/XErrorLog.h"
#include "klvhost/ToolMain.h"

using namespace tessaline::gui;

namespace
{
    juce::var runSession (const GuiCommandLine& commandLine)
    {
        juce::var results;

        {
            GuiSession session (commandLine.bundle);
            results = tessaline::host::runSteps (commandLine.steps, [&] (const auto& step) { return session.run (step); });
        }

        // Unloading the plug-in counts as well.
        if (const auto errors = XErrorLog::take(); ! errors.isEmpty())
            throw tessaline::host::HostError ("X errors: " + errors.joinIntoString ("; "));

        return results;
    }
}

int main (int argc, char* argv[])
{
    XErrorLog::install();

    // This thread is the host's message thread; the plug-in's editor runs on it once opened.
    const juce::ScopedJuceInitialiser_GUI framework;

    return tessaline::host::runTool<GuiCommandLine> ("klvgui", argc, argv, runSession);
}
