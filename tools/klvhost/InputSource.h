#pragma once

#include "klvhost/CommandLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace tessaline::host
{

/** Where a render takes its input from, one block at a time. */
class InputSource
{
public:
    virtual ~InputSource() = default;

    virtual juce::int64 getLengthInSamples() const = 0;
    virtual juce::String describe() const = 0;

    /** Writes numSamples samples from position into channels [0, numChannels) of the buffer;
        channels the source does not have are left silent. */
    virtual void read (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, juce::int64 position) = 0;

    /** The settings' input file, or the embedded demo when none is given. */
    static std::unique_ptr<InputSource> open (const RenderSettings& settings, int numChannels);
};

} // namespace tessaline::host
