/*
 * Chains an encoder and a decoder through a seventh-order buffer to turn the eight cube channels
 * into the output layout. Both stages share one order, read from the state provider. The
 * constructor fixes each stage's buses. prepareToPlay must size the stream and record the block
 * size before any block sounds. Long blocks are split into pieces of the prepared size, and an
 * order change is applied only between blocks.
 */
#include "engine/AmbisonicTranscoder.h"

#include "core/ParameterIds.h"
#include "engine/AmbisonicChannelSets.h"
#include "engine/AmbisonicDecoder.h"
#include "engine/AmbisonicEncoder.h"

namespace tessaline
{

namespace
{
    constexpr int cubeChannels = 8;
    // Seventh order means 64 ACN channels. The encoder's coefficients are built once for it, so a
    // lower order needs only setOrder.
    constexpr int transcodingOrder = 7;

    void setLayout (juce::AudioProcessor& processor, const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
    {
        // Buses are enabled first so that a layout with one input and one output bus can be set.
        processor.enableAllBuses();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        processor.setBusesLayout (layout);
    }
}

AmbisonicTranscoder::AmbisonicTranscoder (IProcessorStateProvider* provider, ChannelConfigId outputId)
    : outputConfig (outputId),
      numOutputs (getNumChannels (outputId)),
      stateProvider (provider),
      encoder (std::make_unique<AmbisonicEncoder>()),
      decoder (std::make_unique<AmbisonicDecoder> (provider, outputId, DecoderMatrixSet::Tabulated))
{
    const auto seventhOrder = makeAmbisonicChannelSet (transcodingOrder);
    setLayout (*encoder, juce::AudioChannelSet::discreteChannels (cubeChannels), seventhOrder);
    setLayout (*decoder, seventhOrder, juce::AudioChannelSet::discreteChannels (numOutputs));

    // The parameter's value at construction is applied directly, so the first blocks play without
    // a fade.
    applyOrder (stateProvider->getIntValue (ParameterIds::TranscodingOrder()));
}

AmbisonicTranscoder::~AmbisonicTranscoder() = default;

void AmbisonicTranscoder::applyOrder (int order)
{
    decoder->setOrder (order);
    encoder->setOrder (order);
    // processBlock compares the parameter against this value.
    currentOrder = order;
}

void AmbisonicTranscoder::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A nonzero value marks the transcoder as prepared, and it is also the piece size that render
    // works on.
    preparedBlockSize = maximumBlockSize;
    stream.setSize (makeAmbisonicChannelSet (transcodingOrder).size(), maximumBlockSize, false, false, true);
    encoder->prepareToPlay (sampleRate, maximumBlockSize);
    decoder->prepareToPlay (sampleRate, maximumBlockSize);
}

void AmbisonicTranscoder::releaseResources()
{
    encoder->releaseResources();
    decoder->releaseResources();
}

void AmbisonicTranscoder::render (juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    // Resizing within the prepared storage never allocates.
    auto& part = stream;
    part.setSize (part.getNumChannels(), numSamples, false, false, true);

    // Missing cube channels are fed as silence, so an earlier piece's samples cannot remain in
    // them.
    for (int channel = 0; channel < cubeChannels; ++channel)
    {
        if (channel < buffer.getNumChannels())
            part.copyFrom (channel, 0, buffer, channel, start, numSamples);
        else
            part.clear (channel, 0, numSamples);
    }

    // Both stages work in place on part, and the decoder reads the ambisonic channels the encoder
    // left there.
    encoder->processBlock (part, noMidi);
    decoder->processBlock (part, noMidi);

    // Output channels beyond the layout's speakers are cleared.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        if (channel < numOutputs)
            buffer.copyFrom (channel, start, part, channel, 0, numSamples);
        else
            buffer.clear (channel, start, numSamples);
    }
}

void AmbisonicTranscoder::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    // The order is read before rendering, but the pieces are rendered at currentOrder, not at this
    // value.
    const auto order = stateProvider->getIntValue (ParameterIds::TranscodingOrder());

    // An unprepared transcoder outputs silence and defers any order change until it has been
    // prepared.
    if (preparedBlockSize == 0)
    {
        buffer.clear();
        return;
    }

    // Blocks longer than prepared are rendered in prepared-size pieces.
    const auto chunkSize = preparedBlockSize;

    for (int start = 0; start < buffer.getNumSamples(); start += chunkSize)
        render (buffer, start, juce::jmin (chunkSize, buffer.getNumSamples() - start));

    // Without a change, only the block right after a switch is faded in. A change from 3 to 5, for
    // example, fades out one block rendered at 3, and the next block, rendered at 5, fades in.
    if (order == currentOrder)
    {
        if (fadeInNext)
            buffer.applyGainRamp (0, buffer.getNumSamples(), 0.0f, 1.0f);

        fadeInNext = false;
        return;
    }

    // This block was rendered at the old order: fade it out and switch for the next one.
    buffer.applyGainRamp (0, buffer.getNumSamples(), 1.0f, 0.0f);
    // Both stages switch only here, after the whole block has been rendered at the old order.
    applyOrder (order);
    fadeInNext = true;
}

} // namespace tessaline
