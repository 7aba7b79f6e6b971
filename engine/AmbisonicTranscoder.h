#pragma once

#include "core/ParameterInterfaces.h"
#include "engine/ProcessorBase.h"

#include <memory>

namespace tessaline
{

class AmbisonicDecoder;
class AmbisonicEncoder;

/** Renders the eight-channel cube to a speaker layout by encoding it to ambisonics and
    decoding it, at the "TranscodingOrder"; an order change is hidden behind a one-block
    fade-out and a one-block fade-in. */
class AmbisonicTranscoder : public ProcessorBase
{
public:
    AmbisonicTranscoder (IProcessorStateProvider* provider, ChannelConfigId outputId);
    ~AmbisonicTranscoder() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

    int getCurrentOrder() const noexcept  { return currentOrder; }

private:
    void applyOrder (int order);

    bool fadeInNext = false;
    int currentOrder = 0;
    std::unique_ptr<juce::AudioProcessorGraph> innerGraph;
    IProcessorStateProvider* const stateProvider;
    AmbisonicEncoder* encoder = nullptr;
    AmbisonicDecoder* decoder = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbisonicTranscoder)
};

} // namespace tessaline
