#pragma once

#include "klvhost/CommandLine.h"
#include "klvhost/CountedProcessing.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Runs an input through the plug-in block by block into a 32-bit float WAV file. */
class Renderer
{
public:
    Renderer (juce::AudioPluginInstance& instanceToRun, const RenderSettings& settingsToUse)
        : instance (instanceToRun), settings (settingsToUse), processing (instanceToRun) {}

    /** Renders and returns the file, the format and the output statistics. */
    juce::var render (const juce::File& output);

private:
    /** Runs silent blocks at real-time pace, as a DAW does while stopped, so that work the
        plug-in does on its message thread (building its chain, applying changes) is done. */
    void settle (juce::AudioBuffer<float>& buffer);

    /** Lets the message thread run for as long as one block lasts. */
    void runMessagesForOneBlock();

    /** Sets the parameters whose change falls before the end of the block at position. */
    void applyChangesDue (juce::int64 position, int numSamples, size_t& nextChange);

    juce::AudioPluginInstance& instance;
    const RenderSettings& settings;
    CountedProcessing processing;
};

} // namespace tessaline::host
