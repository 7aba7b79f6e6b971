#pragma once

#include "klvhost/InputSource.h"

namespace tessaline::host
{

/** The embedded demo: a few seconds of plucked pentatonic notes, a different line per
    channel, computed from the sample index alone so every render is the same. Read beyond
    its length, it repeats. */
class DemoSignal : public InputSource
{
public:
    DemoSignal (double sampleRate, int numChannels);

    juce::int64 getLengthInSamples() const override;
    juce::String describe() const override   { return "demo"; }
    void read (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, juce::int64 position) override;

    static constexpr double lengthSeconds = 6.0;
    static constexpr double noteSeconds = 0.375;

private:
    float sampleAt (int channel, juce::int64 position) const;

    double sampleRate;
    int numChannels;
};

} // namespace tessaline::host
