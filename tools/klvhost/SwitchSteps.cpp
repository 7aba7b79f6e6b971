/*
 * Measures discontinuities in the output around configuration switches. beginSwitch opens a record
 * and a window of one fade plus one block. add must see every output block in order: it compares
 * each block with the last samples of the one before, notes for the latest switch when the output
 * falls silent and sounds again, and credits the block's largest step either to that switch inside
 * its window or to the playing maximum. toVar lists every switch under its description.
 */
#include "klvhost/SwitchSteps.h"

#include <cmath>

namespace tessaline::host
{

SwitchSteps::SwitchSteps (int numChannels, int fadeSamplesToWatch, int blockSizeToUse)
    : fadeSamples (fadeSamplesToWatch), blockSize (blockSizeToUse), previous ((size_t) numChannels, 0.0f)
{
}

void SwitchSteps::beginSwitch (juce::int64 position, int index)
{
    switches.push_back ({ position, index });
    // With fadeSamples 2400 and blockSize 512, a switch at 10000 covers blocks that start before
    // 12912. A later switch replaces the window of an earlier one.
    windowEnd = position + fadeSamples + blockSize;
}

void SwitchSteps::add (const juce::AudioBuffer<float>& buffer, int numSamples, juce::int64 position)
{
    const auto silent = isSilent (buffer, numSamples);
    // previous holds zeros until the first block, so the first block's first step is measured from
    // silence.
    const auto first = firstStep (buffer);
    const auto step = std::max (first, largestStepAfterFirst (buffer, numSamples));
    auto* current = switches.empty() ? nullptr : &switches.back();

    // Only a change of silence state is noted, and only for the latest switch. wasSilent starts
    // false, so a silent first block after a switch counts as the step into silence.
    if (current != nullptr && silent != wasSilent)
    {
        if (silent)
        {
            current->stepIntoSilence = std::max (current->stepIntoSilence, first);
            // silentAt keeps the first fall into silence, while soundingAt and the window move to
            // each later return of sound.
            current->silentAt = current->silentAt < 0 ? position : current->silentAt;
        }
        else
        {
            // The next chain fades in from here.
            current->stepOutOfSilence = std::max (current->stepOutOfSilence, first);
            current->soundingAt = position;
            windowEnd = position + fadeSamples + blockSize;
        }
    }

    // Inside a window a block credits the switch whether silent or not; outside, only sounding
    // blocks count, so steps into silence are left out of the playing maximum.
    if (current != nullptr && position < windowEnd)
        current->largestStep = std::max (current->largestStep, step);
    else if (! silent)
        largestPlayingStep = std::max (largestPlayingStep, step);

    wasSilent = silent;
    // Runs last, so the next block's firstStep compares against this block's final samples.
    remember (buffer, numSamples);
}

float SwitchSteps::firstStep (const juce::AudioBuffer<float>& buffer) const
{
    float step = 0.0f;

    for (size_t c = 0; c < previous.size(); ++c)
        step = std::max (step, std::abs (buffer.getSample ((int) c, 0) - previous[c]));

    return step;
}

float SwitchSteps::largestStepAfterFirst (const juce::AudioBuffer<float>& buffer, int numSamples) const
{
    float step = 0.0f;

    for (size_t c = 0; c < previous.size(); ++c)
    {
        const auto* samples = buffer.getReadPointer ((int) c);

        for (int i = 1; i < numSamples; ++i)
            step = std::max (step, std::abs (samples[i] - samples[i - 1]));
    }

    return step;
}

bool SwitchSteps::isSilent (const juce::AudioBuffer<float>& buffer, int numSamples) const
{
    for (size_t c = 0; c < previous.size(); ++c)
        if (buffer.findMinMax ((int) c, 0, numSamples) != juce::Range<float>())
            return false;

    return true;
}

void SwitchSteps::remember (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (size_t c = 0; c < previous.size(); ++c)
        previous[c] = buffer.getSample ((int) c, numSamples - 1);
}

juce::var SwitchSteps::toVar (const juce::StringArray& descriptions) const
{
    juce::Array<juce::var> list;

    for (const auto& s : switches)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("sample", s.position);
        entry->setProperty ("to", descriptions[s.index]);
        entry->setProperty ("largestStep", s.largestStep);
        entry->setProperty ("stepIntoSilence", s.stepIntoSilence);
        entry->setProperty ("stepOutOfSilence", s.stepOutOfSilence);
        entry->setProperty ("silentAt", s.silentAt);
        entry->setProperty ("soundingAt", s.soundingAt);
        list.add (entry);
    }

    auto* result = new juce::DynamicObject();
    result->setProperty ("fadeSamples", fadeSamples);
    result->setProperty ("largestPlayingStep", largestPlayingStep);
    result->setProperty ("switches", list);
    return result;
}

} // namespace tessaline::host
