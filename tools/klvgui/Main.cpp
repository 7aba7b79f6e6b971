#include "klvgui/GuiCommandLine.h"
#include "klvgui/GuiSession.h"
#include "klvhost/ToolMain.h"

using namespace tessaline::gui;

namespace
{
    juce::var runSession (const GuiCommandLine& commandLine)
    {
        GuiSession session (commandLine.bundle);
        return tessaline::host::runSteps (commandLine.steps, [&] (const auto& step) { return session.run (step); });
    }
}

int main (int argc, char* argv[])
{
    // This thread is the host's message thread; the plug-in's editor runs on it once opened.
    const juce::ScopedJuceInitialiser_GUI framework;

    return tessaline::host::runTool<GuiCommandLine> ("klvgui", argc, argv, runSession);
}
