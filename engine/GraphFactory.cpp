/*
 * Builds the processing chain for an input and output configuration pair. createGraph sizes the
 * chain to the pair's channel counts. Only when hasRoute allows does it connect the input, put a
 * FuMa converter first for FuMa input, and let addStages append the panning or decoding stages.
 * Speaker input is panned onto the eight cube channels and then goes to a binaural, encoder or
 * transcoder stage. Ambisonic input is rotated, and then decoded unless the output is Ambisonic.
 * Every chain ends with the gain stage, and each stage is kept in a named pointer of the graph.
 */
#include "engine/GraphFactory.h"

#include "engine/GainProcessor.h"
#include "engine/AmbisonicChannelSets.h"
#include "engine/AmbisonicDecoder.h"
#include "engine/AmbisonicEncoder.h"
#include "engine/AmbisonicSceneRotator.h"
#include "engine/AmbisonicTranscoder.h"
#include "engine/BinauralProcessor.h"
#include "engine/FormatConverter.h"
#include "engine/Panner3D.h"

namespace tessaline
{

namespace
{
    // The same value as FormatConverter::fumaToAcn; the converter passes audio through unchanged
    // for any other type.
    constexpr int fuMaToAmbiX = 2;

    bool isSpeakerInput (ChannelConfigId id)     { return isSpeakerConfig (id) && isOnConfigList (id, false); }
    bool isSpeakerOutput (ChannelConfigId id)    { return isSpeakerConfig (id) && isOnConfigList (id, true); }

    // A pair has a route when the output is binaural, Ambisonic or a speaker layout on the output
    // list, and the input is Ambisonic or a speaker layout on the input list; any other pair gives
    // a chain that outputs silence.
    bool hasRoute (ChannelConfigPair configs)
    {
        const auto output = configs.output;
        const auto outputReachable = isBinauralConfig (output) || isAmbisonicConfig (output) || isSpeakerOutput (output);
        return outputReachable && (isSpeakerInput (configs.input) || isAmbisonicConfig (configs.input));
    }

    juce::AudioChannelSet canonical (int numChannels) { return juce::AudioChannelSet::canonicalChannelSet (numChannels); }
    juce::AudioChannelSet discrete (int numChannels)  { return juce::AudioChannelSet::discreteChannels (numChannels); }

    /** The stages between the start and the gain stage for a pair that has a route. */
    void addStages (ProcessingGraph& chain, IProcessorStateProvider* provider)
    {
        const auto [input, output] = chain.configs;
        auto& stages = chain.chain;
        const auto addBinaural = [&]
        {
            chain.binauralProcessor = stages.addStage (std::make_unique<BinauralProcessor>(), discrete (8), juce::AudioChannelSet::stereo());
        };

        if (isSpeakerInput (input))
        {
            // Speaker input always goes through the panner onto eight cube channels, and the
            // channel count of the input decides the panner's input layout.
            chain.panner = stages.addStage (std::make_unique<Panner3D> (provider), discrete (getNumChannels (input)), discrete (8));

            // A cube output is already the panner's eight channels, so it gets no further stage;
            // every other speaker output is transcoded from the cube.
            if (isBinauralConfig (output))
                addBinaural();
            else if (isAmbisonicConfig (output))
                chain.encoder = stages.addStage (std::make_unique<AmbisonicEncoder>(), discrete (8), getAmbisonicChannelSet (output));
            else if (output != ChannelConfigIds::cube)
                chain.transcoder = stages.addStage (std::make_unique<AmbisonicTranscoder> (provider, output),
                                                    discrete (8), discrete (getNumChannels (output)));
            return;
        }

        const auto order = getAmbisonicOrder (input);
        const auto orderSet = makeAmbisonicChannelSet (order);
        // The rotator keeps the output's Ambisonic layout when the output is Ambisonic; otherwise
        // it emits the full channel set of the input order, which is what the decoder takes.
        chain.rotator = stages.addStage (std::make_unique<AmbisonicSceneRotator> (provider, input, output), getAmbisonicChannelSet (input),
                                         isAmbisonicConfig (output) ? getAmbisonicChannelSet (output) : orderSet);

        if (isAmbisonicConfig (output))
            return;

        // The binaural renderer takes the eight cube speakers.
        const auto decoderOutput = isBinauralConfig (output) ? ChannelConfigIds::cube : output;
        // First-order input uses the sampling decoder and higher orders use the tabulated one;
        // selectDecoderMatrix gives the empty matrix for an id without a decoder of its own.
        const auto matrixSet = order == 1 ? DecoderMatrixSet::Sampling : DecoderMatrixSet::Tabulated;
        chain.decoder = stages.addStage (std::make_unique<AmbisonicDecoder> (provider, decoderOutput, matrixSet),
                                         orderSet, discrete (getNumChannels (decoderOutput)));
        // The order is set after the stage is added: a third-order input, for example, has (3 +
        // 1)^2 = 16 channels in use.
        chain.decoder->setOrder (order);

        if (isBinauralConfig (output))
            addBinaural();
    }
}

std::unique_ptr<IGraphFactory> GraphFactory::create()
{
    return std::make_unique<GraphFactory>();
}

std::unique_ptr<ProcessingGraph> GraphFactory::createGraph (IProcessorStateProvider* provider,
                                                            ChannelConfigPair configs,
                                                            double sampleRate,
                                                            int blockSize)
{
    const auto numInputs = getNumChannels (configs.input);
    const auto numOutputs = getNumChannels (configs.output);

    auto chain = std::make_unique<ProcessingGraph>();
    chain->configs = configs;
    chain->chain.setPlayConfigDetails (numInputs, numOutputs, sampleRate, blockSize);
    chain->chain.enableAllBuses();

    // Without a route only the gain stage remains, fed with silence.
    if (hasRoute (configs))
    {
        chain->chain.connectInput (numInputs);

        // The FuMa stage runs before the other stages and keeps the channel count, so the rotator
        // or panner always sees ACN order with SN3D weighting.
        if (isFuMaConfig (configs.input))
        {
            chain->formatConverter = chain->chain.addStage (std::make_unique<FormatConverter>(), canonical (numInputs), canonical (numInputs));
            // Without this type the converter would pass FuMa audio through unchanged.
            chain->formatConverter->setConversionType (fuMaToAmbiX);
        }

        addStages (*chain, provider);
    }

    // The gain stage is added in every case, so the master gain always has a stage to act on, even
    // in a chain with no route.
    chain->gainProcessor = chain->chain.addStage (std::make_unique<GainProcessor>(), canonical (numOutputs), canonical (numOutputs));
    return chain;
}

} // namespace tessaline
