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
    /** Plays as a DAW plays while it is stopped: first a probe (noise on every input channel)
        until the plug-in has built its chain and faded it in, that is until the output has
        sounded for twice as long as a fade takes; then silence at real-time pace, for at
        least the settle time and until the output has died away, so that the render starts
        from rest and the plug-in has done what it does on its message thread after the last
        changes. Gives up waiting after the patience; true when the plug-in sounded. */
    bool settle (juce::AudioBuffer<float>& buffer);

    /** Runs one block; true when its output carries any sound. */
    bool playAndHear (juce::AudioBuffer<float>& buffer, int numSamples);

    /** Lets the message thread run for as long as a block of this length lasts. */
    void runMessagesForOneBlock (int numSamples);

    /** Sets the parameters whose change falls before the end of the block at position. */
    void applyChangesDue (juce::int64 position, int numSamples, size_t& nextChange);

    static constexpr double soundingSeconds = 0.1;       // twice a fade-in
    static constexpr int patienceMilliseconds = 60000;

    juce::AudioPluginInstance& instance;
    const RenderSettings& settings;
    CountedProcessing processing;
    double unpacedMilliseconds = 0.0;
};

} // namespace tessaline::host
