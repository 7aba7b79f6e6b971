/*
 * Builds a column of real spherical-harmonic gains for each cube corner whenever a bus layout is
 * applied, at the order of the output bus. Each block then sums the eight corner channels through
 * those gains into the ambisonic channels of the same buffer. The atomic order caps how many
 * channels are written. Because the output overwrites the corners it reads, the first eight
 * channels are formed in encodeBuffer, which prepareToPlay must size first.
 */
#include "engine/AmbisonicEncoder.h"

#include "core/ChannelConfigs.h"
#include "engine/AmbisonicChannelSets.h"
#include "engine/SphericalHarmonics.h"

#include <algorithm>

namespace tessaline
{

namespace
{
    constexpr auto cube = ChannelConfigIds::cube;
    constexpr int cubeCorners = 8;
}

bool AmbisonicEncoder::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A negative order from the output set means it is not ambisonic.
    return layouts.getMainInputChannels() == getNumChannels (cube)
        && getAmbisonicOrderOfChannelSet (layouts.getMainOutputChannelSet()) >= 0;
}

bool AmbisonicEncoder::applyBusLayouts (const BusesLayout& layouts)
{
    if (! ProcessorBase::applyBusLayouts (layouts))
        return false;

    const auto busOrder = getAmbisonicOrderOfChannelSet (layouts.getMainOutputChannelSet());
    order = busOrder;
    coefficients.clear();

    // For an order with no harmonics function the coefficients stay empty, and every block then
    // comes out silent.
    if (const auto writeHarmonics = getSphericalHarmonicsFunction (busOrder))
    {
        for (const auto& corner : getSpeakerPositions (cube))
        {
            // Each corner's column holds (order + 1)² gains, for example 16 at third order, and
            // the corner's coordinates are passed as (-y, x, z).
            auto& column = coefficients.emplace_back ((size_t) getNumAmbisonicChannels (busOrder), 0.0);
            writeHarmonics (-corner.y, corner.x, corner.z, column);
        }
    }

    return true;
}

void AmbisonicEncoder::prepareToPlay (double, int maximumBlockSize)
{
    // processBlock never encodes more channels than this buffer has, nor more samples than it
    // holds.
    encodeBuffer.setSize (getMainBusNumOutputChannels(), maximumBlockSize);
}

void AmbisonicEncoder::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = juce::jmin (buffer.getNumSamples(), encodeBuffer.getNumSamples());

    const auto currentOrder = order.load();
    // A negative order yields no channels at all.
    const auto channelsOfOrder = currentOrder < 0 ? 0 : getNumAmbisonicChannels (currentOrder);

    // Coefficients exist for all eight corners or for none; a block without the eight corners comes out silent.
    const auto numCoefficients = buffer.getNumChannels() < cubeCorners || coefficients.empty()
                                   ? 0 : (int) coefficients.front().size();
    // For bus order 1 at order 1 this gives min(4, 4, 8, 4, 4) = 4, and channels 4 to 7 are
    // cleared below. An order set above the bus order is capped here by numCoefficients.
    const auto numOutputs = std::min ({ encodeBuffer.getNumChannels(), getTotalNumOutputChannels(), buffer.getNumChannels(),
                                        channelsOfOrder, numCoefficients });
    const auto* const* inputs = buffer.getArrayOfReadPointers();

    // Channels above the corners are written straight into the block; those that overwrite a
    // corner go through encodeBuffer until every channel has read the corners.
    for (int channel = numOutputs; --channel >= 0;)
        encodeChannel (inputs, channel, channel < cubeCorners ? encodeBuffer.getWritePointer (channel)
                                                              : buffer.getWritePointer (channel), numSamples);

    // The corner channels are overwritten only after every channel has been encoded from them.
    for (int channel = 0; channel < juce::jmin (numOutputs, cubeCorners); ++channel)
        buffer.copyFrom (channel, 0, encodeBuffer, channel, 0, numSamples);

    for (int channel = numOutputs; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // Samples beyond encodeBuffer's length were never encoded, so they are zeroed.
    if (numSamples < buffer.getNumSamples())
        for (int channel = 0; channel < numOutputs; ++channel)
            buffer.clear (channel, numSamples, buffer.getNumSamples() - numSamples);
}

// One pass that sums all corners, which stay in the cache; the corners are added in order.
void AmbisonicEncoder::encodeChannel (const float* const* corners, int channel, float* out, int numSamples) const
{
    // Taking the column entries into floats once leaves eight multiply-adds per sample in the
    // inner loop.
    float gains[cubeCorners];

    for (int corner = 0; corner < cubeCorners; ++corner)
        gains[corner] = (float) coefficients[(size_t) corner][(size_t) channel];

    for (int i = 0; i < numSamples; ++i)
    {
        float value = 0.0f;

        for (int corner = 0; corner < cubeCorners; ++corner)
            value += gains[corner] * corners[corner][i];

        out[i] = value;
    }
}

} // namespace tessaline
