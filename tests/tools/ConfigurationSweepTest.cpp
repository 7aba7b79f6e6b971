#include "HostProcess.h"
#include "core/ChannelConfigs.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdlib>
#include <map>

// Renders every pair of an input and an output configuration through the built bundle in
// klvhost, on buses of the configurations' widths, and checks what a host receives once
// the fade-in is over, and that the block callback never touches the heap. Each pair
// takes one sample rate and one run of block sizes in turn, so that across the pairs
// every combination comes up many times; KLV_FULL_SWEEP=1 renders every pair with every
// combination.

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

    // Real-time pre-roll: the old chain is dropped at once and the new one is built within
    // a 50 ms tick; a binaural chain then loads its sixteen responses in the background.
    constexpr const char* settleMilliseconds = "200";
    constexpr const char* binauralSettleMilliseconds = "2000";

    bool fullSweepRequested()
    {
        const auto* flag = std::getenv ("KLV_FULL_SWEEP");
        return flag != nullptr && juce::String (flag) == "1";
    }

    struct Render
    {
        ChannelConfigId output;
        int combination;

        int sampleRate() const             { return sampleRates[combination % numSampleRates]; }
        const BlockRun& blockRun() const   { return blockRuns[combination % numBlockRuns]; }
    };

    juce::String describe (ChannelConfigId input, const Render& render)
    {
        return getConfigName (input) + " to " + getConfigName (render.output) + " at " + juce::String (render.sampleRate())
               + " Hz, prepared for " + render.blockRun().prepared + ", blocks of " + render.blockRun().sizes;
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

        /** Whether klvhost can render each output width beside this input; every layout
            must be accepted. */
        std::map<int, bool> renderableOutputWidths()
        {
            juce::StringArray arguments;
            std::vector<int> widths;

            for (auto output : getConfigList (true))
            {
                const auto width = getNumChannels (output);

                if (std::find (widths.begin(), widths.end(), width) == widths.end())
                {
                    widths.push_back (width);
                    arguments.addArray ({ "--layout", juce::String (inputChannels), juce::String (width) });
                }
            }

            const auto run = klvtest::runOnBundle (arguments);
            EXPECT_EQ (run.exitCode, 0) << run.err;
            const auto layouts = run.steps ("layout");
            std::map<int, bool> renderable;

            for (size_t i = 0; i < widths.size() && (int) i < layouts.size(); ++i)
            {
                EXPECT_EQ (layouts[(int) i]["accepted"], juce::var (true)) << inputChannels << " in / " << widths[i] << " out";
                renderable[widths[i]] = (bool) layouts[(int) i]["renderable"];
            }

            return renderable;
        }

        /** The renders of this input: every output in turn, each with the next combination
            of the pair's place in the whole table, or with all of them. */
        std::vector<Render> rendersOf (const std::map<int, bool>& renderable) const
        {
            const auto inputs = getConfigList (false);
            const auto outputs = getConfigList (true);
            const auto firstPair = (int) std::distance (inputs.begin(), inputs.find (input)) * (int) outputs.size();
            std::vector<Render> renders;
            int pair = firstPair;

            for (auto output : outputs)
            {
                if (renderable.at (getNumChannels (output)))
                {
                    if (fullSweepRequested())
                        for (int combination = 0; combination < numCombinations; ++combination)
                            renders.push_back ({ output, combination });
                    else
                        renders.push_back ({ output, pair % numCombinations });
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

                ASSERT_EQ ((int) result["outputChannels"], getNumChannels (renders[i].output));
                EXPECT_EQ ((int) statistics["nonFinite"], 0);
                EXPECT_LE ((double) statistics["peak"], 2.0);
                EXPECT_GT (loudestFadedInRms (juce::File (result["file"].toString())), 1.0e-3) << "silent after the fade-in";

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
                                      "--settle-ms", render.output == 4 ? binauralSettleMilliseconds : settleMilliseconds,
                                      "--layout", juce::String (inputChannels), juce::String (getNumChannels (render.output)) });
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
    const auto renders = rendersOf (renderableOutputWidths());

    if (renders.empty())
        GTEST_SKIP() << "klvhost renders no output beside " << inputChannels << " input channels";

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
