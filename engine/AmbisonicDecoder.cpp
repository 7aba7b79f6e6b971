/*
 * Decodes an ambisonic stream into speaker feeds in place. The first channel is scaled by the W
 * gain, and a decoder matrix chosen for the output configuration, order and matrix set is applied
 * across the buffer. Channels past the speakers are then cleared. setOrder swaps the matrix only
 * when the order changes.
 */
#include "engine/AmbisonicDecoder.h"

#include "core/ParameterIds.h"
#include "engine/AmbisonicChannelSets.h"
#include "engine/MatrixMix.h"

#include <cmath>

namespace tessaline
{

// Starts with the matrix for order 0; setOrder replaces it with the one for a real order.
AmbisonicDecoder::AmbisonicDecoder (IProcessorStateProvider* stateProvider, ChannelConfigId output, DecoderMatrixSet set)
    : matrix (selectDecoderMatrix (output, 0, set)),
      outputConfig (output),
      matrixSet (set),
      provider (stateProvider)
{
}

void AmbisonicDecoder::setOrder (int newOrder)
{
    // exchange returns the previous order, so setting the same order keeps the current matrix.
    if (order.exchange (newOrder) != newOrder)
        matrix = selectDecoderMatrix (outputConfig, newOrder, matrixSet);
}

bool AmbisonicDecoder::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.getMainInputChannelSet();

    // An input with no bus, no ambisonic order or order 0 is refused; a missing bus is read as an
    // empty set.
    if (getAmbisonicOrderOfChannelSet (input) <= 0)
        return false;

    // Room for at least the narrowest configuration that an output may take.
    return getNumChannels (getMinMaxConfigsByNumChannels (getConfigList (true)).first) <= layouts.getMainOutputChannels();
}

void AmbisonicDecoder::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto db = provider->getValue (ParameterIds::WChannelGain());
    // The gain is converted from dB to linear as 10^(dB/20): -6 dB gives about 0.501, and -100 dB
    // or below gives 0.
    wGain = db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;   // NaN fails the test: silence

    const auto numSamples = buffer.getNumSamples();
    // Both counts are capped at the buffer's channels, so the mix never reads or writes past them.
    const auto numSpeakers = (int) juce::jmin (matrix.numSpeakers, (size_t) buffer.getNumChannels());
    const auto numRows = (int) juce::jmin (matrix.numRows, (size_t) buffer.getNumChannels());

    // This is skipped when there are no rows, so an empty buffer has no channel 0 to touch.
    if (numRows > 0)
        buffer.applyGain (0, 0, numSamples, wGain);

    // The speaker feeds overwrite the stream in place: the mix reads each run of samples whole first.
    mixMatrix (buffer.getArrayOfReadPointers(), numRows, buffer.getArrayOfWritePointers(), numSpeakers,
               matrix.coefficients, matrix.numSpeakers, 1, numSamples);

    // Channels beyond the speakers still hold stream data, so they are silenced.
    for (int channel = numSpeakers; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);
}

} // namespace tessaline
