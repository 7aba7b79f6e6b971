#pragma once

#include <juce_core/juce_core.h>

#include <exception>
#include <iostream>

namespace tessaline::host
{

/** Runs every step and returns one result per step, each tagged with its step's name. */
template <typename Steps, typename RunStep>
juce::var runSteps (const Steps& steps, RunStep&& runStep)
{
    juce::Array<juce::var> results;

    for (const auto& step : steps)
    {
        auto result = runStep (step);
        result.getDynamicObject()->setProperty ("action", step.name);
        results.add (result);
    }

    return results;
}

/** The body of a host tool's main: parses the arguments with the tool's command line, prints
    its usage when asked and otherwise the session's results as JSON. A failure is printed
    under the tool's name and ends it with 1. */
template <typename ToolCommandLine, typename RunSession>
int runTool (const char* toolName, int argc, char* argv[], RunSession&& runSession)
{
    try
    {
        const auto commandLine = ToolCommandLine::parse (juce::StringArray (argv + 1, argc - 1));

        if (commandLine.helpRequested)
        {
            std::cout << ToolCommandLine::usage();
            return 0;
        }

        std::cout << juce::JSON::toString (runSession (commandLine)) << std::endl;
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << toolName << ": " << error.what() << std::endl;
        return 1;
    }
}

} // namespace tessaline::host
