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

#include <vector>

namespace tessaline
{

namespace
{
    constexpr ChannelConfigId binauralConfig = 4;
    constexpr ChannelConfigId cubeConfig = 22;
    constexpr int fuMaToAmbiX = 2;

    bool isSpeakerInput (ChannelConfigId id)     { return id == 2 || id == 3 || (id >= 5 && id <= 39); }
    bool isSpeakerOutput (ChannelConfigId id)    { return id == 1 || id == 3 || (id >= 5 && id <= 39); }
    bool isAmbisonic (ChannelConfigId id)        { return id >= 40 && id <= 49; }

    bool hasRoute (ChannelConfigPair configs)
    {
        const auto output = configs.output;
        const auto outputReachable = output == binauralConfig || isAmbisonic (output) || isSpeakerOutput (output);
        return outputReachable && (isSpeakerInput (configs.input) || isAmbisonic (configs.input));
    }

    juce::AudioChannelSet canonical (int numChannels) { return juce::AudioChannelSet::canonicalChannelSet (numChannels); }
    juce::AudioChannelSet discrete (int numChannels)  { return juce::AudioChannelSet::discreteChannels (numChannels); }

    /** Adds laid-out processors to a chain's graph and wires them channel by channel. */
    class ChainBuilder
    {
    public:
        explicit ChainBuilder (juce::AudioProcessorGraph& graphToBuild) : graph (graphToBuild) {}

        template <typename Processor>
        Processor* add (std::unique_ptr<Processor> processor, const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (input);
            layout.outputBuses.add (output);

            processor->enableAllBuses();
            processor->setBusesLayout (layout);

            auto* added = processor.get();
            graph.addNode (std::move (processor));
            return added;
        }

        void connectChannels (juce::AudioProcessor* source, juce::AudioProcessor* destination, int count)
        {
            const auto sourceId = nodeIdOf (source), destinationId = nodeIdOf (destination);

            for (int channel = 0; channel < count; ++channel)
                graph.addConnection ({ { sourceId, channel }, { destinationId, channel } });
        }

        void connectChain (const std::vector<juce::AudioProcessor*>& processors)
        {
            for (size_t i = 1; i < processors.size(); ++i)
            {
                auto* source = processors[i - 1];
                auto* destination = processors[i];
                connectChannels (source, destination, juce::jmin (source->getTotalNumOutputChannels(),
                                                                  destination->getTotalNumInputChannels()));
            }
        }

    private:
        juce::AudioProcessorGraph::NodeID nodeIdOf (juce::AudioProcessor* processor) const
        {
            for (auto* node : graph.getNodes())
                if (node->getProcessor() == processor)
                    return node->nodeID;

            jassertfalse;
            return {};
        }

        juce::AudioProcessorGraph& graph;
    };

    /** The stages after the start node for a pair that has a route. */
    std::vector<juce::AudioProcessor*> addStages (ProcessingGraph& chain, ChainBuilder& builder, IProcessorStateProvider* provider)
    {
        const auto [input, output] = chain.configs;
        const auto addBinaural = [&]
        {
            return chain.binauralProcessor = builder.add (std::make_unique<BinauralProcessor>(), discrete (8), juce::AudioChannelSet::stereo());
        };

        if (isSpeakerInput (input))
        {
            auto* panner = chain.panner = builder.add (std::make_unique<Panner3D> (provider), discrete (getNumChannels (input)), discrete (8));

            if (output == cubeConfig)
                return { panner };

            if (output == binauralConfig)
                return { panner, addBinaural() };

            if (isAmbisonic (output))
                return { panner, chain.encoder = builder.add (std::make_unique<AmbisonicEncoder>(), discrete (8), getAmbisonicChannelSet (output)) };

            return { panner, chain.transcoder = builder.add (std::make_unique<AmbisonicTranscoder> (provider, output),
                                                             discrete (8), discrete (getNumChannels (output))) };
        }

        const auto order = getAmbisonicOrder (input);
        const auto orderSet = makeAmbisonicChannelSet (order);
        auto* rotator = chain.rotator = builder.add (std::make_unique<AmbisonicSceneRotator> (provider, input, output), getAmbisonicChannelSet (input),
                                                     isAmbisonic (output) ? getAmbisonicChannelSet (output) : orderSet);

        if (isAmbisonic (output))
            return { rotator };

        // The binaural renderer takes the eight cube speakers.
        const auto decoderOutput = output == binauralConfig ? cubeConfig : output;
        const auto matrixSet = order == 1 ? DecoderMatrixSet::Sampling : DecoderMatrixSet::Tabulated;
        auto* decoder = chain.decoder = builder.add (std::make_unique<AmbisonicDecoder> (provider, decoderOutput, matrixSet),
                                                     orderSet, discrete (getNumChannels (decoderOutput)));
        decoder->setOrder (order);

        if (output == binauralConfig)
            return { rotator, decoder, addBinaural() };

        return { rotator, decoder };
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
    using IOProcessor = ProcessingGraph::IOProcessor;

    const auto numInputs = getNumChannels (configs.input);
    const auto numOutputs = getNumChannels (configs.output);

    auto chain = std::make_unique<ProcessingGraph>();
    chain->configs = configs;
    chain->graph.setPlayConfigDetails (numInputs, numOutputs, sampleRate, blockSize);
    chain->graph.enableAllBuses();

    ChainBuilder builder { chain->graph };
    chain->inputNode = builder.add (std::make_unique<IOProcessor> (IOProcessor::audioInputNode), canonical (numInputs), canonical (numInputs));
    chain->outputNode = builder.add (std::make_unique<IOProcessor> (IOProcessor::audioOutputNode), canonical (numOutputs), canonical (numOutputs));
    chain->gainProcessor = builder.add (std::make_unique<GainProcessor>(), canonical (numOutputs), canonical (numOutputs));
    builder.connectChannels (chain->gainProcessor, chain->outputNode, numOutputs);

    juce::AudioProcessor* start = chain->inputNode;

    if (isFuMaConfig (configs.input))
    {
        chain->formatConverter = builder.add (std::make_unique<FormatConverter>(), canonical (numInputs), canonical (numInputs));
        chain->formatConverter->setConversionType (fuMaToAmbiX);
        builder.connectChannels (chain->inputNode, chain->formatConverter, numInputs);
        start = chain->formatConverter;
    }

    if (hasRoute (configs))
    {
        auto stages = addStages (*chain, builder, provider);
        stages.insert (stages.begin(), start);
        stages.push_back (chain->gainProcessor);
        builder.connectChain (stages);
    }

    return chain;
}

} // namespace tessaline
