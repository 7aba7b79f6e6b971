#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace tessaline::host
{

/** Per output channel: the peak, the count of non-finite samples and the largest
    sample-to-sample step, followed across block boundaries. */
class RenderStatistics
{
public:
    explicit RenderStatistics (int numChannels);

    /** Adds the first numSamples samples of the buffer's first channels. */
    void add (const juce::AudioBuffer<float>& buffer, int numSamples);

    juce::var toVar() const;

private:
    struct Channel
    {
        float peak = 0.0f;
        juce::int64 nonFinite = 0;
        float largestStep = 0.0f;
        float previous = 0.0f;
        bool hasPrevious = false;
    };

    std::vector<Channel> channels;
};

} // namespace tessaline::host
