/*
 * Implements the level meter. The audio thread copies each channel's samples into that channel's
 * buffer through its AbstractFifo, and the timer on the message thread reads up to one window of
 * them back and turns it into peak and RMS. setNumChannels, prepare and timerCallback all hold the
 * lock, so the FIFOs are never rebuilt or resized during a measurement, while push takes no lock
 * at all.
 */
#include "core/LevelAnalyzer.h"

namespace
{
    constexpr int timerHz = 60;

    // A FIFO keeps one slot free, so it needs two to carry a sample at all.
    constexpr int smallestWindow = 2;
}

ChannelFifo::ChannelFifo (int windowSamples)
    : fifo (windowSamples)
{
    // The initialiser has sized the FIFO already; resize also sizes and clears the buffer.
    resize (windowSamples);
}

void ChannelFifo::resize (int windowSamples)
{
    // setTotalSize also resets the read and write positions, which drops any unread samples.
    fifo.setTotalSize (windowSamples);
    buffer.setSize (1, windowSamples);
    buffer.clear();
}

LevelAnalyzer::LevelAnalyzer (Clock clockToUse)
    : clock (std::move (clockToUse))
{
    setNumChannels (1);
    startTimerHz (timerHz);
}

LevelAnalyzer::~LevelAnalyzer()
{
    stopTimer();
}

void LevelAnalyzer::setNumChannels (int count)
{
    const juce::ScopedLock sl (lock);

    // Old FIFOs and their unread samples are discarded; the new ones take the current
    // windowSamples.
    channelFifos.clear();
    peakLevels.clearQuick();
    rmsLevels.clearQuick();

    for (int i = 0; i < count; ++i)
    {
        channelFifos.add (new ChannelFifo (windowSamples));
        peakLevels.add (0.0f);
        rmsLevels.add (0.0f);
    }
}

void LevelAnalyzer::prepare (double sampleRate, double windowMs, double holdTime)
{
    const juce::ScopedLock sl (lock);

    // For example, 48000 Hz and 30 ms give 1440 samples, while a rate of 0 gives 0, which is
    // raised to 2.
    windowSamples = juce::jmax (smallestWindow, juce::roundToInt (sampleRate * windowMs * 0.001));
    holdMs = juce::roundToInt (holdTime);

    for (auto* channel : channelFifos)
        channel->resize (windowSamples);
}

void LevelAnalyzer::push (const juce::AudioBuffer<float>& buffer) noexcept
{
    // Extra channels of the block are ignored, and FIFOs without a channel in the block get
    // nothing.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), channelFifos.size());

    for (int i = 0; i < numChannels; ++i)
    {
        auto& channel = *channelFifos.getUnchecked (i);
        const auto* source = buffer.getReadPointer (i);
        // write grants no more than the free space, so any part of the block that does not fit is
        // dropped; the two copies fill the tail of the ring and then its head.
        const auto scope = channel.fifo.write (buffer.getNumSamples());

        channel.buffer.copyFrom (0, scope.startIndex1, source, scope.blockSize1);
        channel.buffer.copyFrom (0, scope.startIndex2, source + scope.blockSize1, scope.blockSize2);
    }
}

void LevelAnalyzer::timerCallback()
{
    const juce::ScopedLock sl (lock);

    if (channelFifos.isEmpty())
    {
        peakLevels.clearQuick();
        rmsLevels.clearQuick();
        return;
    }

    const auto& first = channelFifos.getFirst()->fifo;
    const auto ready = first.getNumReady();
    // The FIFO holds one sample less than its size, so the window is capped there: a size of 1440
    // gives at most 1439.
    const auto windowLength = juce::jmin (windowSamples, first.getTotalSize() - 1);
    const auto holdHasPassed = elapsedMs > holdMs;

    // For example, with a 1439-sample window and 500 ready, it waits for the rest until the hold
    // has run out and then measures the 500.
    if (ready >= windowLength || (ready > 0 && holdHasPassed))
        computeLevels (juce::jmin (ready, windowLength));
    else if (holdHasPassed)
        setAllLevelsToZero();
    else
    {
        // Nothing measured or zeroed: only the elapsed time advances, and lastUpdateMs stays where
        // it was.
        elapsedMs = clock() - lastUpdateMs;
        return;
    }

    elapsedMs = 0;
    lastUpdateMs = clock();
}

void LevelAnalyzer::computeLevels (int numSamples)
{
    juce::AudioBuffer<float> scratch (channelFifos.size(), numSamples);
    scratch.clear();

    for (int i = 0; i < channelFifos.size(); ++i)
    {
        auto& channel = *channelFifos.getUnchecked (i);
        // Every channel reads numSamples, though only the first channel's ready count was checked;
        // read grants no more than is ready, and the scratch was cleared, so a shorter channel's
        // missing tail counts as silence in its peak and RMS.
        const auto scope = channel.fifo.read (numSamples);

        scratch.copyFrom (i, 0, channel.buffer, 0, scope.startIndex1, scope.blockSize1);
        scratch.copyFrom (i, scope.blockSize1, channel.buffer, 0, scope.startIndex2, scope.blockSize2);

        peakLevels.set (i, scratch.getMagnitude (i, 0, numSamples));
        rmsLevels.set (i, scratch.getRMSLevel (i, 0, numSamples));
    }
}

void LevelAnalyzer::setAllLevelsToZero()
{
    peakLevels.fill (0.0f);
    rmsLevels.fill (0.0f);
}
