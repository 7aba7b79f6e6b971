#pragma once

#include "klvhost/AutomationSoak.h"
#include "klvhost/CountedProcessing.h"
#include "klvhost/DemoSignal.h"
#include "klvhost/RenderStatistics.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::gui
{

/** A host's audio for one plug-in, as a DAW plays a project while the plug-in's editor may be
    open: an audio thread of the host calls the block callback at real-time pace with the
    host's block size on the embedded demo, with every automatable parameter at a random value
    before each block, while the message thread switches the input and output configurations
    at random as it runs. The output is followed for non-finite samples and for steps around
    the switches, and the heap calls of the plug-in's library on the audio thread are counted. */
class HostAudio : private juce::Timer
{
public:
    /** Prepares the plug-in and starts playing. */
    HostAudio (juce::AudioPluginInstance& instance, const host::AutomationSettings& settings, double sampleRate, int blockSize);
    ~HostAudio() override;

    /** Stops after the current block and returns what was played. */
    juce::var stop();

    /** Counts the heap calls of the plug-in library loaded from this bundle, which every
        instance shares; throws a HostError when it is not loaded. Under AddressSanitizer the
        heap is the sanitizer's, no heap function of klvgui's own sees the calls, and the
        results say that they went uncounted. */
    static void countHeapCallsOf (const juce::File& bundle);

private:
    void timerCallback() override;
    const juce::AudioBuffer<float>& renderBlock (juce::int64 position, int& numSamples);

    juce::AudioPluginInstance& instance;
    const double sampleRate;
    const int blockSize;

    // Audio thread, while it plays.
    host::DemoSignal input;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    host::CountedProcessing processing;
    host::RenderStatistics statistics;
    juce::int64 played = 0;

    host::AutomationSoak soak;
    bool playing = true;
};

} // namespace tessaline::gui
