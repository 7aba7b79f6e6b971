/*
 * Computes the demo input sample by sample from channel and position alone. The position wraps at
 * the six-second length and selects a note of noteSeconds. A tone of three partials at that note's
 * frequency is shaped by an attack and release ramp and an exponential decay. read fills the
 * requested channels, with silence beyond the signal's own channel count.
 */
#include "klvhost/DemoSignal.h"

#include <cmath>

namespace tessaline::host
{

namespace
{
    constexpr int pentatonic[] = { 0, 2, 4, 7, 9 };
    constexpr int scaleSize = (int) std::size (pentatonic);
    constexpr double baseFrequency = 220.0;
    constexpr double level = 0.25;
    constexpr double attackSeconds = 0.005;
    constexpr double releaseSeconds = 0.01;
    constexpr double decayPerSecond = 5.0;

    double frequencyOf (int channel, juce::int64 note)
    {
        // Each channel walks the scale at its own stride, an octave band of its own.
        const auto step = note * (channel % 3 + 1) + channel * 2;
        const auto degree = (int) (step % scaleSize);
        const auto octave = (int) ((step / scaleSize) % 2) + channel % 2;
        return baseFrequency * std::pow (2.0, octave + pentatonic[degree] / 12.0);
    }
}

DemoSignal::DemoSignal (double rate, int channels)
    : sampleRate (rate), numChannels (channels)
{
}

juce::int64 DemoSignal::getLengthInSamples() const
{
    // 6 s at 48000 Hz is 288000 samples, exactly 16 notes of 0.375 s.
    return (juce::int64) std::llround (lengthSeconds * sampleRate);
}

// Its length holds whole notes, each silent at its end, so it repeats without a seam.
float DemoSignal::sampleAt (int channel, juce::int64 position) const
{
    const auto time = (double) (position % getLengthInSamples()) / sampleRate;
    const auto note = (juce::int64) std::floor (time / noteSeconds);
    const auto sinceOnset = time - (double) note * noteSeconds;
    const auto untilEnd = noteSeconds - sinceOnset;

    // Rises from 0 over the first 5 ms, falls to 0 over the last 10 ms, and is capped at 1, all
    // times the decay.
    const auto envelope = std::min ({ sinceOnset / attackSeconds, untilEnd / releaseSeconds, 1.0 })
                          * std::exp (-decayPerSecond * sinceOnset);
    const auto phase = juce::MathConstants<double>::twoPi * frequencyOf (channel, note) * sinceOnset;
    const auto tone = std::sin (phase) + 0.3 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase);

    // 1.4 is the sum of the partials' amplitudes, 1 + 0.3 + 0.1, which keeps the peak within
    // level.
    return (float) (level * envelope * tone / 1.4);
}

void DemoSignal::read (juce::AudioBuffer<float>& buffer, int channelsToFill, int numSamples, juce::int64 position)
{
    for (int channel = 0; channel < channelsToFill; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = channel < numChannels ? sampleAt (channel, position + i) : 0.0f;
    }
}

} // namespace tessaline::host
