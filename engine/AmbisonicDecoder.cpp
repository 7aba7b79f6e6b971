#include "engine/AmbisonicDecoder.h"

#include "core/ParameterIds.h"
#include "engine/AmbisonicChannelSets.h"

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
    scratch.setSize ((int) matrix.numSpeakers, maximumExpectedSamplesPerBlock);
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

    const auto chunkSize = scratch.getNumSamples();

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
    const auto numSpeakers = (int) juce::jmin (matrix.numSpeakers, (size_t) buffer.getNumChannels(), (size_t) scratch.getNumChannels());
    const auto numRows = (int) juce::jmin (matrix.numRows, (size_t) buffer.getNumChannels());

    if (numRows > 0)
        buffer.applyGain (0, start, numSamples, wGain);

    scratch.clear (0, numSamples);

    for (int row = 0; row < numRows; ++row)
    {
        const auto* input = buffer.getReadPointer (row, start);
        const auto* coefficients = matrix.coefficients + (size_t) row * matrix.numSpeakers;

        for (int speaker = 0; speaker < numSpeakers; ++speaker)
            juce::FloatVectorOperations::addWithMultiply (scratch.getWritePointer (speaker), input, coefficients[speaker], numSamples);
    }

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, start, numSamples);

    for (int speaker = 0; speaker < numSpeakers; ++speaker)
        buffer.copyFrom (speaker, start, scratch, speaker, 0, numSamples);
}

} // namespace tessaline
