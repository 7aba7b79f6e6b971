#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <functional>

/** One channel's samples on their way from the audio thread to the analyser's timer. */
struct ChannelFifo
{
    explicit ChannelFifo (int windowSamples);

    /** Empties the FIFO and gives it room for a window of the given length. */
    void resize (int windowSamples);

    juce::AudioBuffer<float> buffer;
    juce::AbstractFifo fifo;
};

/** Peak and RMS level of each channel of a signal, measured over a short window.

    The audio thread pushes blocks without locking or allocating; a 60 Hz timer on the
    message thread drains them and updates the levels, which hold for a while when the
    signal stops and then fall to 0.
*/
class LevelAnalyzer : public juce::Timer
{
public:
    /** The clock gives milliseconds; it is replaceable so that timing can be tested. */
    using Clock = std::function<juce::int64()>;

    explicit LevelAnalyzer (Clock clock = juce::Time::currentTimeMillis);
    ~LevelAnalyzer() override;

    /** Replaces the FIFOs and levels by the given number of channels, all at 0. */
    void setNumChannels (int count);

    /** Sets the window and the hold time; samples not yet measured are dropped. */
    void prepare (double sampleRate, double windowMs, double holdTime);

    /** Audio thread: queues what fits of each channel of the block. */
    void push (const juce::AudioBuffer<float>& buffer) noexcept;

    /** One step of the timer: measures a full window, or a partial one once the hold
        time has run out, or falls to 0 when nothing has arrived for that long. */
    void timerCallback() override;

    juce::Array<float> peakLevels, rmsLevels;

private:
    // Called with the lock held.
    void computeLevels (int numSamples);
    void setAllLevelsToZero();

    juce::OwnedArray<ChannelFifo> channelFifos;
    int windowSamples = 4096;
    juce::int64 holdMs = 60;
    juce::int64 elapsedMs = 0;
    juce::int64 lastUpdateMs = 0;
    juce::CriticalSection lock;
    const Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelAnalyzer)
};
