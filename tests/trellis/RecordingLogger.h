#pragma once

#include <juce_core/juce_core.h>

namespace klvtest
{

/** Keeps the lines the framework's log receives while it exists (the console reports of
    the view layer go there). */
struct RecordingLogger : juce::Logger
{
    RecordingLogger() { juce::Logger::setCurrentLogger (this); }
    ~RecordingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};

} // namespace klvtest
