#include "klvgui/GuiCommandLine.h"
#include "klvgui/GuiSession.h"

#include <iostream>

using namespace tessaline::gui;

namespace
{
    /** Runs every step and returns one result per step, each tagged with its step. */
    juce::var runSession (const GuiCommandLine& commandLine)
    {
        GuiSession session (commandLine.bundle);
        juce::Array<juce::var> results;

        for (const auto& step : commandLine.steps)
        {
            auto result = session.run (step);
            result.getDynamicObject()->setProperty ("action", step.name);
            results.add (result);
        }

        return results;
    }
}

int main (int argc, char* argv[])
{
    // This thread is the host's message thread; the plug-in's editor runs on it once opened.
    const juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        const auto commandLine = GuiCommandLine::parse (juce::StringArray (argv + 1, argc - 1));

        if (commandLine.helpRequested)
        {
            std::cout << GuiCommandLine::usage();
            return 0;
        }

        std::cout << juce::JSON::toString (runSession (commandLine)) << std::endl;
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "klvgui: " << error.what() << std::endl;
        return 1;
    }
}
