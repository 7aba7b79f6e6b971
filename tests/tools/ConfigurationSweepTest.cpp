#include "support/host/HostProcess.h"
#include "core/ChannelConfigs.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>

// Renders every pair of an input and an output configuration through the built bundle in
// klvhost, on buses of the configurations' widths (or the next wider ones that klvhost can
// carry), and checks what a host receives: finite samples within the clip range, silence on
// channels beyond the configuration, sound once the fade-in is over, and a block callback
// that never touches the heap. Each pair takes one sample rate and one run of block sizes
// in turn, so that across the pairs every combination comes up many times;
// KLV_FULL_SWEEP=1 renders every pair with every combination.

namespace
{
    using namespace tessaline;

    constexpr int sampleRates[] { 44100, 48000, 96000 };

    /** The block size the plug-in is prepared with and the sizes of the blocks it gets. */
    struct BlockRun
    {
        const char* prepared;
        const char* sizes;
        bool longerThanPrepared;
    };

    // The last run varies its blocks and sends some longer than prepared, as some hosts do.
    constexpr BlockRun blockRuns[] { { "1", "1", false }, { "64", "64", false }, { "512", "512", false },
                                     { "4096", "4096", false }, { "512", "1,7,512,4096,333,64,1024,2048,5", true } };

    constexpr int numSampleRates = (int) std::size (sampleRates);
    constexpr int numBlockRuns = (int) std::size (blockRuns);

    // The counts are coprime, so consecutive pairs walk through every combination.
    constexpr int numCombinations = numSampleRates * numBlockRuns;

    constexpr double renderSeconds = 0.3;

    // The 50 ms fade-in ends with the block that crosses it: 4096 samples at the most here,
    // or the fourth block of the varying run.
    constexpr double fadedInSeconds = 0.15;

    constexpr double audibleRms = 1.0e-3;

    bool fullSweepRequested()
    {
        const auto* flag = std::getenv ("KLV_FULL_SWEEP");
        return flag != nullptr && juce::String (flag) == "1";
    }

    struct Render
    {
        ChannelConfigId output;
        int combination;
        int inputBus, outputBus;    // wider than the configurations where klvhost cannot carry those

        int sampleRate() const             { return sampleRates[combination % numSampleRates]; }
        const BlockRun& blockRun() const   { return blockRuns[combination % numBlockRuns]; }
    };

    juce::String describe (ChannelConfigId input, const Render& render)
    {
        return getConfigName (input) + " to " + getConfigName (render.output) + " on " + juce::String (render.inputBus) + " in / "
               + juce::String (render.outputBus) + " out at " + juce::String (render.sampleRate()) + " Hz, prepared for "
               + render.blockRun().prepared + ", blocks of " + render.blockRun().sizes;
    }

    /** Decorrelated noise on every channel a bus can have. */
    void writeNoise (const juce::File& file, int sampleRate)
    {
        constexpr int channels = 64;
        const auto length = (int) (renderSeconds * sampleRate);
        juce::AudioBuffer<float> samples (channels, length);
        juce::Random random (sampleRate);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < length; ++i)
                samples.setSample (channel, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));

        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (file), sampleRate, (unsigned int) channels, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, length));
    }

    /** The RMS of the loudest channel once the fade-in is over. */
    double loudestFadedInRms (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        if (reader == nullptr)
            return 0.0;

        const auto start = (int) (fadedInSeconds * reader->sampleRate);
        juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples - start);
        reader->read (&samples, 0, samples.getNumSamples(), start, true, true);

        double loudest = 0.0;
        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            loudest = std::max (loudest, (double) samples.getRMSLevel (channel, 0, samples.getNumSamples()));

        return loudest;
    }

    juce::StringArray set (const juce::String& name, const juce::String& value)
    {
        return { "--set", name + "=" + value };
    }

    class ConfigurationSweep : public ::testing::TestWithParam<ChannelConfigId>
    {
    protected:
        juce::File scratch = juce::File::createTempFile ("klvsweep");
        ChannelConfigId input = GetParam();
        int inputChannels = getNumChannels (GetParam());

        void SetUp() override      { ASSERT_TRUE (scratch.createDirectory()); }
        void TearDown() override   { scratch.deleteRecursively(); }

        /** Checks that the plug-in accepts this input beside every output on buses of their
            widths, and finds the bus width that klvhost renders each configuration width on:
            the smallest it can carry, 0 if none. A layout renders when each side can. */
        std::map<int, int> acceptEveryLayoutAndFindBusWidths()
        {
            juce::StringArray arguments;
            std::vector<int> outputWidths;

            for (auto output : getConfigList (true))
            {
                outputWidths.push_back (getNumChannels (output));
                arguments.addArray ({ "--layout", juce::String (inputChannels), juce::String (outputWidths.back()) });
            }

            for (int width = 1; width <= 64; ++width)
                arguments.addArray ({ "--layout", juce::String (width), "1", "--layout", "1", juce::String (width) });

            const auto run = klvtest::runOnBundle (arguments);
            const auto layouts = run.steps ("layout");
            EXPECT_EQ (run.exitCode, 0) << run.err;
            EXPECT_EQ ((size_t) layouts.size(), outputWidths.size() + 128);

            for (size_t i = 0; i < outputWidths.size(); ++i)
                EXPECT_EQ (layouts[(int) i]["accepted"], juce::var (true)) << inputChannels << " in / " << outputWidths[i] << " out";

            std::map<int, int> busWidths;

            for (int width = 64, renderable = 0; width >= 1; --width)
            {
                const auto offset = (int) outputWidths.size() + 2 * (width - 1);

                if (layouts[offset]["renderable"] == juce::var (true) && layouts[offset + 1]["renderable"] == juce::var (true))
                    renderable = width;

                busWidths[width] = renderable;
            }

            return busWidths;
        }

        /** The renders of this input: every output in turn, each with the next combination
            of the pair's place in the whole table, or with all of them. */
        std::vector<Render> rendersOf (const std::map<int, int>& busWidths) const
        {
            const auto inputs = getConfigList (false);
            const auto outputs = getConfigList (true);
            const auto firstPair = (int) std::distance (inputs.begin(), inputs.find (input)) * (int) outputs.size();
            const auto inputBus = busWidths.at (inputChannels);
            std::vector<Render> renders;
            int pair = firstPair;

            for (auto output : outputs)
            {
                const auto outputBus = busWidths.at (getNumChannels (output));

                if (inputBus > 0 && outputBus > 0)
                {
                    if (fullSweepRequested())
                        for (int combination = 0; combination < numCombinations; ++combination)
                            renders.push_back ({ output, combination, inputBus, outputBus });
                    else
                        renders.push_back ({ output, pair % numCombinations, inputBus, outputBus });
                }

                ++pair;
            }

            return renders;
        }

        /** Renders in one klvhost process and checks every render. */
        void checkSession (const std::vector<Render>& renders)
        {
            const auto run = klvtest::runOnBundle (sessionFor (renders));
            const auto results = run.steps ("render");
            const auto sessionText = renders.front().blockRun().longerThanPrepared ? "with blocks longer than prepared"
                                                                                   : "with blocks no longer than prepared";

            // klvhost prints its results when the session ends: a crash loses them all.
            ASSERT_EQ (run.exitCode, 0) << "klvhost failed (128 + a signal if it crashed) in the session " << sessionText
                                        << " starting with " << describe (input, renders.front()) << "\n" << run.err;
            ASSERT_EQ ((size_t) results.size(), renders.size());

            for (size_t i = 0; i < renders.size(); ++i)
            {
                const auto& result = results[(int) i];
                const auto statistics = result["statistics"];
                SCOPED_TRACE (describe (input, renders[i]));

                ASSERT_EQ ((int) result["outputChannels"], renders[i].outputBus);
                EXPECT_EQ ((int) statistics["nonFinite"], 0);
                EXPECT_LE ((double) statistics["peak"], 2.0);

                for (auto channel = getNumChannels (renders[i].output); channel < renders[i].outputBus; ++channel)
                    EXPECT_EQ ((double) statistics["channels"][channel]["peak"], 0.0) << "output channel " << channel << " is beyond the configuration";

                // klvhost waits until the chain sounds, however long it takes to build and load.
                EXPECT_EQ (result["settled"], juce::var (true)) << "the plug-in never sounded before the render";
                EXPECT_GT (loudestFadedInRms (juce::File (result["file"].toString())), audibleRms) << "silent after the fade-in";

                EXPECT_GT ((int) result["countedBlocks"], 0);
                EXPECT_EQ ((juce::int64) result["heapCalls"]["allocations"], 0) << "the block callback allocated";
                EXPECT_EQ ((juce::int64) result["heapCalls"]["releases"], 0) << "the block callback released memory";
            }
        }

        juce::StringArray sessionFor (const std::vector<Render>& renders)
        {
            std::map<int, juce::File> noise;
            juce::StringArray arguments;

            for (size_t i = 0; i < renders.size(); ++i)
            {
                const auto& render = renders[i];
                const auto rate = render.sampleRate();

                if (noise.count (rate) == 0)
                {
                    noise[rate] = scratch.getChildFile ("noise" + juce::String (rate) + ".wav");
                    writeNoise (noise[rate], rate);
                }

                arguments.addArray ({ "--sample-rate", juce::String (rate), "--input", noise[rate].getFullPathName(),
                                      "--block-size", render.blockRun().prepared, "--block-sizes", render.blockRun().sizes,
                                      "--layout", juce::String (render.inputBus), juce::String (render.outputBus) });
                arguments.addArray (set ("Input Channel Config", getConfigName (input)));
                arguments.addArray (set ("Output Channel Config", getConfigName (render.output)));
                arguments.addArray ({ "--render", scratch.getChildFile ("render" + juce::String ((int) i) + ".wav").getFullPathName() });
            }

            return arguments;
        }
    };

    std::vector<ChannelConfigId> inputConfigs()
    {
        const auto inputs = getConfigList (false);
        return { inputs.begin(), inputs.end() };
    }

    std::string testNameOf (const ::testing::TestParamInfo<ChannelConfigId>& info)
    {
        auto name = "id" + juce::String (info.param) + "_" + getConfigName (info.param);
        return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_").toStdString();
    }
}

TEST_P (ConfigurationSweep, everyOutputRendersFiniteAndAudibleWithoutTouchingTheHeap)
{
    const auto renders = rendersOf (acceptEveryLayoutAndFindBusWidths());

    if (renders.empty())
        GTEST_SKIP() << "accepted only: klvhost renders no bus of " << inputChannels << " channels or more";

    // Blocks longer than prepared get a session of their own, so that a crash they cause
    // leaves the other renders to be checked.
    for (const auto longerThanPrepared : { false, true })
    {
        std::vector<Render> session;
        std::copy_if (renders.begin(), renders.end(), std::back_inserter (session),
                      [&] (const Render& r) { return r.blockRun().longerThanPrepared == longerThanPrepared; });

        if (! session.empty())
            checkSession (session);
    }
}
INSTANTIATE_TEST_SUITE_P (EveryInput, ConfigurationSweep, ::testing::ValuesIn (inputConfigs()), testNameOf);
