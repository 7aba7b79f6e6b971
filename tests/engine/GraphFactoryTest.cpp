#include "FakeStateProvider.h"

#include "engine/GainProcessor.h"
#include "engine/GraphFactory.h"
#include "engine/AmbisonicDecoder.h"
#include "engine/AmbisonicEncoder.h"
#include "engine/AmbisonicSceneRotator.h"
#include "engine/AmbisonicTranscoder.h"
#include "engine/BinauralProcessor.h"
#include "engine/FormatConverter.h"
#include "engine/Panner3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace tessaline;

namespace
{
    /** One node on the signal path: what it is, its channel counts and how many channels
        run on to the next node (-1 when those connections are not channel i to channel i). */
    struct Stage
    {
        std::string kind;
        int inputs = 0;
        int outputs = 0;
        int link = 0;

        bool operator== (const Stage& other) const
        {
            return kind == other.kind && inputs == other.inputs && outputs == other.outputs && link == other.link;
        }
    };

    std::ostream& operator<< (std::ostream& stream, const Stage& stage)
    {
        return stream << stage.kind << " (" << stage.inputs << " -> " << stage.outputs << ") =" << stage.link << "=>";
    }

    std::string kindOf (juce::AudioProcessor* processor)
    {
        if (auto* io = dynamic_cast<ProcessingGraph::IOProcessor*> (processor))
            return io->isInput() ? "input" : "output";

        if (dynamic_cast<GainProcessor*> (processor) != nullptr)           return "gain";
        if (dynamic_cast<FormatConverter*> (processor) != nullptr)         return "converter";
        if (dynamic_cast<Panner3D*> (processor) != nullptr)                return "panner";
        if (dynamic_cast<AmbisonicEncoder*> (processor) != nullptr)        return "encoder";
        if (dynamic_cast<AmbisonicSceneRotator*> (processor) != nullptr)   return "rotator";
        if (dynamic_cast<AmbisonicTranscoder*> (processor) != nullptr)     return "transcoder";
        if (dynamic_cast<AmbisonicDecoder*> (processor) != nullptr)        return "decoder";
        if (dynamic_cast<BinauralProcessor*> (processor) != nullptr)       return "binaural";
        return "unknown";
    }

    /** Number of channels connected from one node to the other, or -1 if they are not i -> i. */
    int linkBetween (const juce::AudioProcessorGraph& graph, juce::AudioProcessorGraph::NodeID from, juce::AudioProcessorGraph::NodeID to)
    {
        std::vector<int> sourceChannels, destinationChannels;

        for (const auto& connection : graph.getConnections())
        {
            if (connection.source.nodeID == from && connection.destination.nodeID == to)
            {
                sourceChannels.push_back (connection.source.channelIndex);
                destinationChannels.push_back (connection.destination.channelIndex);
            }
        }

        std::vector<int> expected (sourceChannels.size());
        std::iota (expected.begin(), expected.end(), 0);
        std::sort (sourceChannels.begin(), sourceChannels.end());
        std::sort (destinationChannels.begin(), destinationChannels.end());
        return sourceChannels == expected && destinationChannels == expected ? (int) expected.size() : -1;
    }

    /** The nodes reached from the input node by following the connections. */
    std::vector<Stage> walkFromInput (const ProcessingGraph& chain)
    {
        const auto& graph = chain.graph;
        std::vector<Stage> stages;
        const juce::AudioProcessorGraph::Node* node = nullptr;

        for (auto* candidate : graph.getNodes())
            if (candidate->getProcessor() == chain.inputNode)
                node = candidate;

        while (node != nullptr && stages.size() <= (size_t) graph.getNumNodes())
        {
            auto* processor = node->getProcessor();
            stages.push_back ({ kindOf (processor), processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels(), 0 });

            const juce::AudioProcessorGraph::Node* next = nullptr;

            for (const auto& connection : graph.getConnections())
                if (connection.source.nodeID == node->nodeID)
                    next = graph.getNodeForId (connection.destination.nodeID);

            if (next != nullptr)
                stages.back().link = linkBetween (graph, node->nodeID, next->nodeID);

            node = next;
        }

        return stages;
    }

    bool isAmbisonic (ChannelConfigId id) { return id >= 40 && id <= 49; }

    /** The routing rules, written out stage by stage for any pair with a route. */
    std::vector<Stage> expectedStages (ChannelConfigId input, ChannelConfigId output)
    {
        const auto d = getNumChannels (input), f = getNumChannels (output);
        std::vector<Stage> stages { { "input", 0, d, 0 } };

        if (isAmbisonic (input))
        {
            const auto orderChannels = (getAmbisonicOrder (input) + 1) * (getAmbisonicOrder (input) + 1);

            if (isFuMaConfig (input))
                stages.push_back ({ "converter", d, d, 0 });

            stages.push_back ({ "rotator", d, isAmbisonic (output) ? f : orderChannels, 0 });

            if (! isAmbisonic (output))
                stages.push_back ({ "decoder", orderChannels, output == 4 ? 8 : f, 0 });

            if (output == 4)
                stages.push_back ({ "binaural", 8, 2, 0 });
        }
        else
        {
            stages.push_back ({ "panner", d, 8, 0 });

            if (output == 4)
                stages.push_back ({ "binaural", 8, 2, 0 });
            else if (isAmbisonic (output))
                stages.push_back ({ "encoder", 8, f, 0 });
            else if (output != 22)
                stages.push_back ({ "transcoder", 8, f, 0 });
        }

        stages.push_back ({ "gain", f, f, 0 });
        stages.push_back ({ "output", f, 0, 0 });

        for (size_t i = 0; i + 1 < stages.size(); ++i)
            stages[i].link = std::min (stages[i].outputs, stages[i + 1].inputs);

        return stages;
    }

    class GraphFactoryTest : public ::testing::Test
    {
    protected:
        std::unique_ptr<ProcessingGraph> build (ChannelConfigId input, ChannelConfigId output)
        {
            provider.setChannelConfigs (input, output);
            return factory->createGraph (&provider, { input, output }, 48000.0, 512);
        }

        klvtest::FakeStateProvider provider { -1, -1 };
        std::unique_ptr<IGraphFactory> factory = GraphFactory::create();
    };
}

TEST_F (GraphFactoryTest, EveryInputOutputPairBuildsItsChain)
{
    const auto inputs = getConfigList (false);
    const auto outputs = getConfigList (true);
    ASSERT_EQ (inputs.size(), 47u);
    ASSERT_EQ (outputs.size(), 42u);

    for (auto input : inputs)
    {
        for (auto output : outputs)
        {
            SCOPED_TRACE (getConfigName (input) + " -> " + getConfigName (output));
            const auto chain = build (input, output);
            const auto stages = walkFromInput (*chain);

            EXPECT_EQ (stages, expectedStages (input, output));
            EXPECT_EQ ((size_t) chain->graph.getNumNodes(), stages.size()) << "a node off the signal path";
            EXPECT_EQ (chain->configs, (ChannelConfigPair { input, output }));
            EXPECT_NE (chain->gainProcessor, nullptr);

            if (chain->decoder != nullptr)
            {
                const auto order = getAmbisonicOrder (input);
                EXPECT_EQ (chain->decoder->getOutputConfig(), output == 4 ? 22 : output);
                EXPECT_EQ (chain->decoder->getMatrixSet(), order == 1 ? DecoderMatrixSet::Sampling : DecoderMatrixSet::Tabulated);
                EXPECT_EQ (chain->decoder->getOrder(), order);
            }

            if (chain->transcoder != nullptr)
            {
                EXPECT_EQ (chain->transcoder->getOutputConfig(), output);
            }

            if (chain->formatConverter != nullptr)
            {
                EXPECT_EQ (chain->formatConverter->getConversionType(), 2);
            }
        }
    }
}

TEST_F (GraphFactoryTest, NamedChainsHaveTheirStagesAndCounts)
{
    struct Case
    {
        const char* input;
        const char* output;
        std::vector<Stage> stages;
    };

    const std::vector<Case> cases {
        { "Stereo", "8ch Cube",
          { { "input", 0, 2, 2 }, { "panner", 2, 8, 8 }, { "gain", 8, 8, 8 }, { "output", 8, 0, 0 } } },
        { "7.1.4ch", "Binaural(QSB)",
          { { "input", 0, 12, 12 }, { "panner", 12, 8, 8 }, { "binaural", 8, 2, 2 }, { "gain", 2, 2, 2 }, { "output", 2, 0, 0 } } },
        { "2nd Order Ambisonic(FuMa)", "5.1ch",
          { { "input", 0, 9, 9 }, { "converter", 9, 9, 9 }, { "rotator", 9, 9, 9 }, { "decoder", 9, 6, 6 }, { "gain", 6, 6, 6 }, { "output", 6, 0, 0 } } },
        { "1st Order Ambisonic", "Binaural(QSB)",
          { { "input", 0, 4, 4 }, { "rotator", 4, 4, 4 }, { "decoder", 4, 8, 8 }, { "binaural", 8, 2, 2 }, { "gain", 2, 2, 2 }, { "output", 2, 0, 0 } } },
        { "Mono", "Mono",
          { { "input", 0, 1, 1 }, { "panner", 1, 8, 8 }, { "transcoder", 8, 1, 1 }, { "gain", 1, 1, 1 }, { "output", 1, 0, 0 } } },
        { "3rd Order Ambisonic", "7th Order Ambisonic",
          { { "input", 0, 16, 16 }, { "rotator", 16, 64, 64 }, { "gain", 64, 64, 64 }, { "output", 64, 0, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.input) + " -> " + c.output);
        const auto chain = build (getConfigIdFromName (c.input, false), getConfigIdFromName (c.output, true));
        EXPECT_EQ (walkFromInput (*chain), c.stages);
    }

    const auto fuMa = build (41, 11);
    ASSERT_NE (fuMa->decoder, nullptr);
    EXPECT_EQ (fuMa->decoder->getOutputConfig(), 11);
    EXPECT_EQ (fuMa->decoder->getMatrixSet(), DecoderMatrixSet::Tabulated);
    EXPECT_EQ (fuMa->decoder->getOrder(), 2);

    const auto firstOrderBinaural = build (43, 4);
    ASSERT_NE (firstOrderBinaural->decoder, nullptr);
    EXPECT_EQ (firstOrderBinaural->decoder->getOutputConfig(), 22);
    EXPECT_EQ (firstOrderBinaural->decoder->getMatrixSet(), DecoderMatrixSet::Sampling);
}

TEST_F (GraphFactoryTest, PairsWithoutARouteGetOnlyTheGainStageAndStaySilent)
{
    const std::vector<ChannelConfigPair> pairs { { 1, 22 }, { 4, 22 }, { -1, 22 }, { 3, 2 }, { 3, -1 }, { -1, -1 } };

    for (const auto pair : pairs)
    {
        SCOPED_TRACE (juce::String (pair.input) + " -> " + juce::String (pair.output));
        const auto chain = build (pair.input, pair.output);
        const auto f = getNumChannels (pair.output);

        EXPECT_EQ (chain->graph.getNumNodes(), 3);
        const auto stages = walkFromInput (*chain);
        ASSERT_EQ (stages.size(), 1u);
        EXPECT_EQ (stages[0].kind, "input");
        EXPECT_EQ (chain->panner, nullptr);
        EXPECT_EQ (chain->rotator, nullptr);

        const auto gainNode = std::find_if (chain->graph.getNodes().begin(), chain->graph.getNodes().end(),
                                            [&] (auto* node) { return node->getProcessor() == chain->gainProcessor; });
        const auto outputNode = std::find_if (chain->graph.getNodes().begin(), chain->graph.getNodes().end(),
                                              [&] (auto* node) { return node->getProcessor() == chain->outputNode; });
        EXPECT_EQ (linkBetween (chain->graph, (*gainNode)->nodeID, (*outputNode)->nodeID), f);

        chain->graph.prepareToPlay (48000.0, 64);
        chain->gainProcessor->setGain (1.0f);
        juce::AudioBuffer<float> buffer (4, 64);
        juce::MidiBuffer midi;

        for (int block = 0; block < 2; ++block)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, buffer.getNumSamples());

            chain->graph.processBlock (buffer, midi);
            EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
        }
    }
}

TEST_F (GraphFactoryTest, ChainIsBuiltWithTheGivenRateAndLeftUnprepared)
{
    provider.setChannelConfigs (3, 22);
    const auto unprepared = factory->createGraph (&provider, { 3, 22 }, 0.0, 0);
    EXPECT_EQ (unprepared->graph.getSampleRate(), 0.0);
    EXPECT_EQ (unprepared->graph.getBlockSize(), 0);

    const auto chain = factory->createGraph (&provider, { 3, 22 }, 44100.0, 256);
    EXPECT_EQ (chain->graph.getSampleRate(), 44100.0);
    EXPECT_EQ (chain->graph.getBlockSize(), 256);
    EXPECT_EQ (chain->graph.getTotalNumInputChannels(), 2);
    EXPECT_EQ (chain->graph.getTotalNumOutputChannels(), 8);
}
