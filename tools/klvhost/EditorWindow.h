#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Shows the plug-in's editor in a desktop window titled with the plug-in's name, as a
    host does, and keeps it open, running the message loop, until a file appears: that
    lets another program look at the window for as long as it needs. Windows only. */
struct EditorWindow
{
    /** Throws HostError when the plug-in has no editor or the file does not appear
        within the bound. */
    static juce::var showUntil (juce::AudioPluginInstance& instance, const juce::File& closeWhenPresent);

    static constexpr int timeoutMilliseconds = 120000;
};

} // namespace tessaline::host
