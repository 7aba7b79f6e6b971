#include "engine/AmbisonicDecoder.h"

#include "core/ParameterIds.h"
#include "engine/AmbisonicChannelSets.h"
#include "engine/MatrixRow.h"

#include <cmath>

namespace tessaline
{

AmbisonicDecoder::AmbisonicDecoder (IProcessorStateProvider* stateProvider, ChannelConfigId output, DecoderMatrixSet set)
    : matrix (selectDecoderMatrix (output, 0, set)),
      outputConfig (output),
      matrixSet (set),
      provider (stateProvider)
{
}

void AmbisonicDecoder::setOrder (int newOrder)
{
    if (order.exchange (newOrder) != newOrder)
        matrix = selectDecoderMatrix (outputConfig, newOrder, matrixSet);
}

void AmbisonicDecoder::prepareToPlay (double, int maximumExpectedSamplesPerBlock)
{
    inputs.setSize (decoderMatrixRows, maximumExpectedSamplesPerBlock);
}

bool AmbisonicDecoder::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.getMainInputChannelSet();

    if (getAmbisonicOrderOfChannelSet (input) <= 0)
        return false;

    for (auto id : getConfigsUpTo (layouts.getMainOutputChannels()))
        if (id != 2 && id != 5 && id != 6 && id != 7 && ! isFuMaConfig (id))
            return true;

    return false;
}

void AmbisonicDecoder::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto db = provider->getValue (ParameterIds::WChannelGain());
    wGain = db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;   // NaN fails the test: silence

    const auto chunkSize = inputs.getNumSamples();

    if (chunkSize == 0)
    {
        buffer.clear();
        return;
    }

    for (int start = 0; start < buffer.getNumSamples(); start += chunkSize)
        decode (buffer, start, juce::jmin (chunkSize, buffer.getNumSamples() - start));
}

void AmbisonicDecoder::decode (juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    const auto numSpeakers = (int) juce::jmin (matrix.numSpeakers, (size_t) buffer.getNumChannels());
    const auto numRows = (int) juce::jmin (matrix.numRows, (size_t) buffer.getNumChannels(), (size_t) inputs.getNumChannels());

    // The stream goes to aligned storage first, so the speaker feeds can overwrite the block.
    for (int row = 0; row < numRows; ++row)
        inputs.copyFrom (row, 0, buffer, row, start, numSamples);

    if (numRows > 0)
        inputs.applyGain (0, 0, numSamples, wGain);

    for (int speaker = 0; speaker < numSpeakers; ++speaker)
        mixMatrixRow (inputs.getArrayOfReadPointers(), numRows, matrix.coefficients + speaker, matrix.numSpeakers,
                      buffer.getWritePointer (speaker, start), numSamples);

    for (int channel = numSpeakers; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, start, numSamples);
}

} // namespace tessaline
