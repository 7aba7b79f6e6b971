/*
 * Defines one class per processor role of the chain, each derived from SilentProcessor. The
 * classes differ in their constructor arguments, in the name they report and in which layouts
 * isBusesLayoutSupported accepts. That last answer decides whether the setBusesLayout call in
 * ProcessingChain::addStage succeeds. The state provider pointers and settings they take are only
 * stored, and they come back through getters where these exist.
 */
#pragma once

// The least forms of the chain's processors: their names, constructor arguments and
// accepted bus layouts, so that every chain can be built; each outputs silence.

#include "core/ChannelConfigs.h"
#include "core/ParameterInterfaces.h"
#include "engine/AmbisonicChannelSets.h"
#include "engine/ProcessorBase.h"

namespace tessaline
{

// The name defaults to empty, and getName returns it unchanged.
class SilentProcessor : public ProcessorBase
{
public:
    explicit SilentProcessor (juce::String nameToUse = {}) : name (std::move (nameToUse)) {}

    const juce::String getName() const override { return name; }
    // Clears every channel and sample of the buffer, including channels beyond its own layout.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using ProcessorBase::processBlock;

private:
    const juce::String name;
};

class Panner3D : public SilentProcessor
{
public:
    // Passes no name, so getName returns an empty string.
    explicit Panner3D (IProcessorStateProvider* provider) : stateProvider (provider) {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        // The input count must match the channel count of some configuration, and the output must
        // have exactly eight channels.
        return hasConfigWithNumChannels (layouts.getMainInputChannels()) && layouts.getMainOutputChannels() == 8;
    }

private:
    IProcessorStateProvider* stateProvider;
};

class AmbisonicEncoder : public SilentProcessor
{
public:
    AmbisonicEncoder() : SilentProcessor ("AmbisonicEncoder") {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        // The input must have exactly the channel count of configuration 22, and the output must
        // be a set to which getAmbisonicOrderOfChannelSet gives an order of 0 or more.
        return layouts.getMainInputChannels() == getNumChannels (22)
            && getAmbisonicOrderOfChannelSet (layouts.getMainOutputChannelSet()) >= 0;
    }
};

class AmbisonicSceneRotator : public SilentProcessor
{
public:
    explicit AmbisonicSceneRotator (IProcessorStateProvider* provider) : stateProvider (provider) {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        // Any set with at least four channels is accepted on each side, with no upper bound and no
        // check of the set's kind.
        return layouts.getMainInputChannels() >= 4 && layouts.getMainOutputChannels() >= 4;
    }

private:
    IProcessorStateProvider* stateProvider;
};

// No layout override, so the framework's default answer holds; it takes no name either.
class AmbisonicTranscoder : public SilentProcessor
{
public:
    AmbisonicTranscoder (IProcessorStateProvider* provider, ChannelConfigId outputId)
        : stateProvider (provider), outputConfig (outputId) {}

    ChannelConfigId getOutputConfig() const noexcept { return outputConfig; }

private:
    IProcessorStateProvider* stateProvider;
    const ChannelConfigId outputConfig;
};

// These values reach AmbisonicDecoder as its plain int matrixSet, which is stored unchecked.
enum DecoderMatrixSet : int { Sampling = 0, Tabulated = 1 };

class AmbisonicDecoder : public SilentProcessor
{
public:
    AmbisonicDecoder (IProcessorStateProvider* provider, ChannelConfigId outputConfigToUse, int matrixSetToUse)
        : SilentProcessor ("AmbisonicDecoder"), outputConfig (outputConfigToUse), matrixSet (matrixSetToUse), stateProvider (provider) {}

    /** Any ambisonic input with any non-empty output. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        // Requires an order strictly above 0, so an order-0 input set is refused, whereas the
        // encoder's output test accepts order 0.
        return getAmbisonicOrderOfChannelSet (layouts.getMainInputChannelSet()) > 0 && layouts.getMainOutputChannels() > 0;
    }

    // order is atomic, so it may be set and read from different threads without a data race; it
    // starts at 0.
    void setOrder (int newOrder) noexcept               { order = newOrder; }
    int getOrder() const noexcept                       { return order; }
    ChannelConfigId getOutputConfig() const noexcept    { return outputConfig; }
    int getMatrixSet() const noexcept                   { return matrixSet; }

private:
    const ChannelConfigId outputConfig;
    const int matrixSet;
    IProcessorStateProvider* stateProvider;
    std::atomic<int> order { 0 };
};

class BinauralProcessor : public SilentProcessor
{
public:
    BinauralProcessor() : SilentProcessor ("BinauralProcessor") {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        // Accepts exactly eight inputs and two outputs.
        return layouts.getMainInputChannels() == 8 && layouts.getMainOutputChannels() == 2;
    }
};

class FormatConverter : public SilentProcessor
{
public:
    // Unlike the decoder's order, conversionType is a plain int with no atomic access, and the
    // class keeps the framework's default layout answer.
    void setConversionType (int type) noexcept      { conversionType = type; }
    int getConversionType() const noexcept          { return conversionType; }

private:
    int conversionType = 0;
};

} // namespace tessaline
