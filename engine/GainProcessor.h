#pragma once

#include "engine/ProcessorBase.h"

#include <atomic>

namespace tessaline
{

/** The last stage of every chain: applies the master gain, ramping over a block when it changes. */
class GainProcessor : public ProcessorBase
{
public:
    const juce::String getName() const override { return "Gain"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

    /** Written before every block on the audio thread and read when the chain is
        prepared on the message thread, hence atomic. */
    void setGain (float newGain) noexcept   { gain = newGain; }
    float getGain() const noexcept          { return gain.load(); }

private:
    float previousGain = 0.0f;
    std::atomic<float> gain { 0.0f };
};

} // namespace tessaline
