#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace tessaline::host
{

/** Follows the output around each configuration switch: the plug-in fades its chain out,
    falls silent while it builds the next one and fades that one in. Per switch it keeps the
    largest sample-to-sample step (over all channels) in the fade-out window, from the switch
    for one fade and a block, and in the fade-in window, from the first sound after the
    silence for as long; and the steps into and out of the silence. Elsewhere it keeps the
    largest step while a chain plays, for comparison. */
class SwitchSteps
{
public:
    SwitchSteps (int numChannels, int fadeSamples, int blockSize);

    /** The plug-in sees a switch from the block at this position on. */
    void beginSwitch (juce::int64 position, int index);

    /** The next block of output, in order. */
    void add (const juce::AudioBuffer<float>& buffer, int numSamples, juce::int64 position);

    /** Whether the block at this position falls in the fade-out or the fade-in window of a switch. */
    bool isInWindow (juce::int64 position) const noexcept   { return ! switches.empty() && position < windowEnd; }

    /** The switches, each named by its entry in the list of descriptions. */
    juce::var toVar (const juce::StringArray& descriptions) const;

private:
    struct Switch
    {
        juce::int64 position;
        int index;
        float largestStep = 0.0f;           // inside the fade-out and the fade-in
        float stepIntoSilence = 0.0f;
        float stepOutOfSilence = 0.0f;
        juce::int64 silentAt = -1, soundingAt = -1;   // -1: never
    };

    /** The largest step of the block over all channels, the first sample's step apart. */
    float largestStepAfterFirst (const juce::AudioBuffer<float>& buffer, int numSamples) const;
    float firstStep (const juce::AudioBuffer<float>& buffer) const;
    bool isSilent (const juce::AudioBuffer<float>& buffer, int numSamples) const;
    void remember (const juce::AudioBuffer<float>& buffer, int numSamples);

    const int fadeSamples, blockSize;
    std::vector<float> previous;
    std::vector<Switch> switches;
    juce::int64 windowEnd = 0;
    bool wasSilent = false;
    float largestPlayingStep = 0.0f;
};

} // namespace tessaline::host
