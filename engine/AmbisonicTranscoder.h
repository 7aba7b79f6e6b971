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
    fade-out and a one-block fade-in.

    The encoder and decoder run in sequence on a buffer of their own, sized when prepared,
    so that no block allocates. */
class AmbisonicTranscoder : public ProcessorBase
{
public:
    AmbisonicTranscoder (IProcessorStateProvider* provider, ChannelConfigId outputId);
    ~AmbisonicTranscoder() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

    int getCurrentOrder() const noexcept            { return currentOrder; }
    ChannelConfigId getOutputConfig() const noexcept { return outputConfig; }

private:
    void applyOrder (int order);
    void render (juce::AudioBuffer<float>& buffer, int start, int numSamples);

    bool fadeInNext = false;
    int currentOrder = 0;
    const ChannelConfigId outputConfig;
    const int numOutputs;
    int preparedBlockSize = 0;
    IProcessorStateProvider* const stateProvider;
    std::unique_ptr<AmbisonicEncoder> encoder;
    std::unique_ptr<AmbisonicDecoder> decoder;
    juce::AudioBuffer<float> stream;
    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbisonicTranscoder)
};

} // namespace tessaline
