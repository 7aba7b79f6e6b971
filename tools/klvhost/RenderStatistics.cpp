/*
 * Accumulates three figures per output channel over every block passed to add: the peak magnitude,
 * the count of non-finite samples and the largest jump between consecutive finite samples. toVar
 * then reports them as one object, with totals across channels and a per-channel list. The last
 * finite sample is kept per channel, so a step that spans two blocks is measured like any other.
 */
#include "klvhost/RenderStatistics.h"

#include <cmath>

namespace tessaline::host
{

// One zeroed Channel per output channel. add reads exactly this many channels of every buffer, so
// each buffer passed must have at least numChannels channels.
RenderStatistics::RenderStatistics (int numChannels)
    : channels ((size_t) numChannels)
{
}

void RenderStatistics::add (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const auto* samples = buffer.getReadPointer ((int) c);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto sample = samples[i];

            // A non-finite sample is counted and left out of the peak and the steps.
            if (! std::isfinite (sample))
            {
                ++channel.nonFinite;
                continue;
            }

            channel.peak = std::max (channel.peak, std::abs (sample));

            // The first finite sample of a channel has nothing to step from, so no step is taken
            // until hasPrevious is set. A non-finite sample in between is skipped, so the step
            // bridges it.
            if (channel.hasPrevious)
                channel.largestStep = std::max (channel.largestStep, std::abs (sample - channel.previous));

            channel.previous = sample;
            channel.hasPrevious = true;
        }
    }
}

juce::var RenderStatistics::toVar() const
{
    juce::Array<juce::var> perChannel;
    float peak = 0.0f, largestStep = 0.0f;
    juce::int64 nonFinite = 0;

    // Peak and largestStep are the maxima over channels and nonFinite is the sum; with no channels
    // all three stay zero.
    for (const auto& channel : channels)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("peak", channel.peak);
        entry->setProperty ("nonFinite", channel.nonFinite);
        entry->setProperty ("largestStep", channel.largestStep);
        perChannel.add (entry);

        peak = std::max (peak, channel.peak);
        largestStep = std::max (largestStep, channel.largestStep);
        nonFinite += channel.nonFinite;
    }

    auto* result = new juce::DynamicObject();
    result->setProperty ("peak", peak);
    result->setProperty ("nonFinite", nonFinite);
    result->setProperty ("largestStep", largestStep);
    result->setProperty ("channels", perChannel);
    return result;
}

} // namespace tessaline::host
