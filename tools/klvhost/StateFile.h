#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Saves a plug-in's state to a file and restores it from one, as a host does: what
    follows a load reads the values back at once. */
class StateFile
{
public:
    explicit StateFile (juce::AudioPluginInstance& instanceToUse) : instance (instanceToUse) {}

    juce::var save (const juce::File& file);
    juce::var load (const juce::File& file);

private:
    juce::AudioPluginInstance& instance;
};

} // namespace tessaline::host
