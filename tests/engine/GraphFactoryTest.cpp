/*
 * Builds a chain for every pair of input and output configurations through the real factory and
 * compares its stages, in order and with their channel counts, against a model of the routing
 * rules. stagesOf reads a built chain into Stage records, and expectedStages derives the same list
 * from the two configurations. The tests compare these two lists and also check the decoder,
 * transcoder and converter settings. Pairs without a route must yield a lone gain stage that
 * outputs silence. Building must take the given rate and block size without preparing the chain.
 */
#include "support/FakeStateProvider.h"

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


using namespace tessaline;

namespace
{
    /** One stage of a chain: what it is and its channel counts. The first entry, "input",
        stands for the block and tells how many of its channels the chain reads. */
    struct Stage
    {
        std::string kind;
        int inputs = 0;
        int outputs = 0;

        // This equality and the stream operator below let EXPECT_EQ compare whole stage lists and
        // print them when they differ.
        bool operator== (const Stage& other) const
        {
            return kind == other.kind && inputs == other.inputs && outputs == other.outputs;
        }
    };

    std::ostream& operator<< (std::ostream& stream, const Stage& stage)
    {
        return stream << stage.kind << " (" << stage.inputs << " -> " << stage.outputs << ")";
    }

    // Any processor type not listed gives "unknown", which matches no expected stage and so fails
    // the comparison.
    std::string kindOf (juce::AudioProcessor& processor)
    {
        auto* p = &processor;
        if (dynamic_cast<GainProcessor*> (p) != nullptr)           return "gain";
        if (dynamic_cast<FormatConverter*> (p) != nullptr)         return "converter";
        if (dynamic_cast<Panner3D*> (p) != nullptr)                return "panner";
        if (dynamic_cast<AmbisonicEncoder*> (p) != nullptr)        return "encoder";
        if (dynamic_cast<AmbisonicSceneRotator*> (p) != nullptr)   return "rotator";
        if (dynamic_cast<AmbisonicTranscoder*> (p) != nullptr)     return "transcoder";
        if (dynamic_cast<AmbisonicDecoder*> (p) != nullptr)        return "decoder";
        if (dynamic_cast<BinauralProcessor*> (p) != nullptr)       return "binaural";
        return "unknown";
    }

    std::vector<Stage> stagesOf (const ProcessingGraph& chain)
    {
        // The first record's output count is how many of the block's channels the chain reads, so
        // a pair without a route shows 0 here.
        std::vector<Stage> stages { { "input", 0, chain.chain.getNumInputsConnected() } };

        for (int i = 0; i < chain.chain.getNumStages(); ++i)
        {
            auto& processor = chain.chain.getStage (i);
            stages.push_back ({ kindOf (processor), processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels() });
        }

        return stages;
    }

    // The model treats ids 40 to 49, inclusive, as ambisonic; every other id takes the panner
    // route.
    bool isAmbisonic (ChannelConfigId id) { return id >= 40 && id <= 49; }

    /** The routing rules, written out stage by stage for any pair with a route. */
    std::vector<Stage> expectedStages (ChannelConfigId input, ChannelConfigId output)
    {
        const auto d = getNumChannels (input), f = getNumChannels (output);
        std::vector<Stage> stages { { "input", 0, d } };

        if (isAmbisonic (input))
        {
            // The channel count of a full set for the order is (order + 1)², which gives 9 for
            // order 2 and 64 for order 7.
            const auto orderChannels = (getAmbisonicOrder (input) + 1) * (getAmbisonicOrder (input) + 1);

            if (isFuMaConfig (input))
                stages.push_back ({ "converter", d, d });

            // For an ambisonic output the rotator itself produces the output's channels, for
            // example 16 -> 64 from third to seventh order; otherwise it keeps the full set for
            // the decoder.
            stages.push_back ({ "rotator", d, isAmbisonic (output) ? f : orderChannels });

            if (! isAmbisonic (output))
                stages.push_back ({ "decoder", orderChannels, output == 4 ? 8 : f });

            if (output == 4)
                stages.push_back ({ "binaural", 8, 2 });
        }
        else
        {
            // Every non-ambisonic input is panned to eight channels first; output 22 takes them as
            // they are, with no stage between the panner and the gain.
            stages.push_back ({ "panner", d, 8 });

            if (output == 4)
                stages.push_back ({ "binaural", 8, 2 });
            else if (isAmbisonic (output))
                stages.push_back ({ "encoder", 8, f });
            else if (output != 22)
                stages.push_back ({ "transcoder", 8, f });
        }

        // Every routed chain ends in a gain stage as wide as the output.
        stages.push_back ({ "gain", f, f });
        return stages;
    }

    class GraphFactoryTest : public ::testing::Test
    {
    protected:
        std::unique_ptr<ProcessingGraph> build (ChannelConfigId input, ChannelConfigId output)
        {
            provider.setChannelConfigs (input, output);
            // The provider is set to the same pair first, so that the provider and the requested
            // pair agree.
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
    // 47 inputs and 42 outputs give 1974 chains, and every one is checked.
    ASSERT_EQ (inputs.size(), 47u);
    ASSERT_EQ (outputs.size(), 42u);

    for (auto input : inputs)
    {
        for (auto output : outputs)
        {
            SCOPED_TRACE (getConfigName (input) + " -> " + getConfigName (output));
            const auto chain = build (input, output);
            EXPECT_EQ (stagesOf (*chain), expectedStages (input, output));
            EXPECT_EQ (chain->configs, (ChannelConfigPair { input, output }));
            EXPECT_NE (chain->gainProcessor, nullptr);

            if (chain->decoder != nullptr)
            {
                const auto order = getAmbisonicOrder (input);
                // A binaural output is decoded to configuration 22 first; any other output is
                // decoded to itself.
                EXPECT_EQ (chain->decoder->getOutputConfig(), output == 4 ? 22 : output);
                // First order decodes with the Sampling matrices, and every higher order uses
                // Tabulated.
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
          { { "input", 0, 2 }, { "panner", 2, 8 }, { "gain", 8, 8 } } },
        { "7.1.4ch", "Binaural(QSB)",
          { { "input", 0, 12 }, { "panner", 12, 8 }, { "binaural", 8, 2 }, { "gain", 2, 2 } } },
        { "2nd Order Ambisonic(FuMa)", "5.1ch",
          { { "input", 0, 9 }, { "converter", 9, 9 }, { "rotator", 9, 9 }, { "decoder", 9, 6 }, { "gain", 6, 6 } } },
        { "1st Order Ambisonic", "Binaural(QSB)",
          { { "input", 0, 4 }, { "rotator", 4, 4 }, { "decoder", 4, 8 }, { "binaural", 8, 2 }, { "gain", 2, 2 } } },
        { "Mono", "Mono",
          { { "input", 0, 1 }, { "panner", 1, 8 }, { "transcoder", 8, 1 }, { "gain", 1, 1 } } },
        { "3rd Order Ambisonic", "7th Order Ambisonic",
          { { "input", 0, 16 }, { "rotator", 16, 64 }, { "gain", 64, 64 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.input) + " -> " + c.output);
        const auto chain = build (getConfigIdFromName (c.input, false), getConfigIdFromName (c.output, true));
        EXPECT_EQ (stagesOf (*chain), c.stages);
    }

    // These two pairs check directly the decoder settings that the loop above derives from the
    // order.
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
    // None of these pairs has a route, including those with -1 on either side.
    const std::vector<ChannelConfigPair> pairs { { 1, 22 }, { 4, 22 }, { -1, 22 }, { 3, 2 }, { 3, -1 }, { -1, -1 } };

    for (const auto pair : pairs)
    {
        SCOPED_TRACE (juce::String (pair.input) + " -> " + juce::String (pair.output));
        const auto chain = build (pair.input, pair.output);
        const auto f = getNumChannels (pair.output);

        EXPECT_EQ (stagesOf (*chain), (std::vector<Stage> { { "input", 0, 0 }, { "gain", f, f } }));
        EXPECT_EQ (chain->panner, nullptr);
        EXPECT_EQ (chain->rotator, nullptr);

        chain->chain.prepareToPlay (48000.0, 64);
        chain->gainProcessor->setGain (1.0f);
        // Four channels of ones at unit gain: any channel that passed through would show in the
        // magnitude, which spans all channels.
        juce::AudioBuffer<float> buffer (4, 64);
        juce::MidiBuffer midi;

        // Two blocks are run because the gain ramps up from silence over the first one; the second
        // block would carry any signal at full level.
        for (int block = 0; block < 2; ++block)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, buffer.getNumSamples());

            chain->chain.processBlock (buffer, midi);
            EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
        }
    }
}

TEST_F (GraphFactoryTest, ChainIsBuiltWithTheGivenRateAndLeftUnprepared)
{
    provider.setChannelConfigs (3, 22);
    // A rate and a block size of 0 are stored as they are, so nothing prepares the chain with
    // other values.
    const auto unprepared = factory->createGraph (&provider, { 3, 22 }, 0.0, 0);
    EXPECT_EQ (unprepared->chain.getSampleRate(), 0.0);
    EXPECT_EQ (unprepared->chain.getBlockSize(), 0);

    const auto chain = factory->createGraph (&provider, { 3, 22 }, 44100.0, 256);
    EXPECT_EQ (chain->chain.getSampleRate(), 44100.0);
    EXPECT_EQ (chain->chain.getBlockSize(), 256);
    // This pair's chain reads two input channels and writes eight.
    EXPECT_EQ (chain->chain.getTotalNumInputChannels(), 2);
    EXPECT_EQ (chain->chain.getTotalNumOutputChannels(), 8);
}
