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
    constexpr int transcodingOrder = 7;

    using Graph = juce::AudioProcessorGraph;

    Graph::Node::Ptr addWithLayout (Graph& graph, std::unique_ptr<juce::AudioProcessor> processor,
                                    const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
    {
        processor->enableAllBuses();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        processor->setBusesLayout (layout);
        return graph.addNode (std::move (processor));
    }

    void connect (Graph& graph, Graph::NodeID source, Graph::NodeID destination, int numChannels)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            graph.addConnection ({ { source, channel }, { destination, channel } });
    }
}

AmbisonicTranscoder::AmbisonicTranscoder (IProcessorStateProvider* provider, ChannelConfigId outputId)
    : innerGraph (std::make_unique<Graph>()),
      stateProvider (provider)
{
    const auto numOutputs = getNumChannels (outputId);
    const auto stream = makeAmbisonicChannelSet (transcodingOrder);
    const auto cube = juce::AudioChannelSet::discreteChannels (cubeChannels);

    innerGraph->enableAllBuses();

    auto encoderNode = addWithLayout (*innerGraph, std::make_unique<AmbisonicEncoder>(), cube, stream);
    auto decoderNode = addWithLayout (*innerGraph, std::make_unique<AmbisonicDecoder> (provider, outputId, DecoderMatrixSet::Tabulated),
                                      stream, juce::AudioChannelSet::discreteChannels (numOutputs));
    auto inputNode = innerGraph->addNode (std::make_unique<Graph::AudioGraphIOProcessor> (Graph::AudioGraphIOProcessor::audioInputNode));
    auto outputNode = innerGraph->addNode (std::make_unique<Graph::AudioGraphIOProcessor> (Graph::AudioGraphIOProcessor::audioOutputNode));

    encoder = static_cast<AmbisonicEncoder*> (encoderNode->getProcessor());
    decoder = static_cast<AmbisonicDecoder*> (decoderNode->getProcessor());

    innerGraph->setPlayConfigDetails (cubeChannels, stream.size(), 0.0, 0);
    innerGraph->enableAllBuses();

    connect (*innerGraph, inputNode->nodeID, encoderNode->nodeID, cubeChannels);
    connect (*innerGraph, encoderNode->nodeID, decoderNode->nodeID, stream.size());
    connect (*innerGraph, decoderNode->nodeID, outputNode->nodeID, numOutputs);

    applyOrder (stateProvider->getIntValue (ParameterIds::TranscodingOrder()));
}

AmbisonicTranscoder::~AmbisonicTranscoder() = default;

void AmbisonicTranscoder::applyOrder (int order)
{
    decoder->setOrder (order);
    encoder->setOrder (order);
    currentOrder = order;
}

void AmbisonicTranscoder::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    innerGraph->setPlayConfigDetails (getMainBusNumInputChannels(), getMainBusNumOutputChannels(), sampleRate, maximumBlockSize);
    innerGraph->prepareToPlay (sampleRate, maximumBlockSize);
}

void AmbisonicTranscoder::releaseResources()
{
    innerGraph->releaseResources();
}

void AmbisonicTranscoder::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto order = stateProvider->getIntValue (ParameterIds::TranscodingOrder());

    innerGraph->processBlock (buffer, midi);

    if (order == currentOrder)
    {
        if (fadeInNext)
            buffer.applyGainRamp (0, buffer.getNumSamples(), 0.0f, 1.0f);

        fadeInNext = false;
        return;
    }

    // This block was rendered at the old order: fade it out and switch for the next one.
    buffer.applyGainRamp (0, buffer.getNumSamples(), 1.0f, 0.0f);
    applyOrder (order);
    fadeInNext = true;
}

} // namespace tessaline
