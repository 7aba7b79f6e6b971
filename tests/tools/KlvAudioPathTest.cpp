#include "support/host/HostProcess.h"
#include "core/ChannelConfigs.h"
#include "support/CubeEncoding.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

// Sends known signals through the built bundle, loaded by klvhost as a DAW loads it, and
// measures what comes out once the 50 ms fade-in is over.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int renderLength = 9600;      // 200 ms
    constexpr int measureFrom = 4800;       // well after the fade-in

    using Signal = std::function<float (int channel, int sample)>;

    void writeWav (const juce::File& file, int numChannels, const Signal& signal, int length = renderLength)
    {
        juce::AudioBuffer<float> samples (numChannels, length);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < length; ++i)
                samples.setSample (channel, i, signal (channel, i));

        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (file), sampleRate, (unsigned int) numChannels, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, length));
    }

    /** Per channel, over the measured range: the mean (the signed level of a constant input)
        and the RMS. */
    struct Levels
    {
        std::vector<double> mean, rms;

        double power() const
        {
            double sum = 0.0;
            for (auto r : rms) sum += r * r;
            return sum;
        }

        int loudest() const   { return (int) std::distance (rms.begin(), std::max_element (rms.begin(), rms.end())); }
    };

    Levels measure (const juce::AudioBuffer<float>& samples)
    {
        Levels levels;
        const auto count = samples.getNumSamples() - measureFrom;

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        {
            double sum = 0.0, squares = 0.0;

            for (int i = measureFrom; i < samples.getNumSamples(); ++i)
            {
                sum += samples.getSample (channel, i);
                squares += juce::square ((double) samples.getSample (channel, i));
            }

            levels.mean.push_back (sum / count);
            levels.rms.push_back (std::sqrt (squares / count));
        }

        return levels;
    }

    float constantOnFirstChannel (int channel, int)   { return channel == 0 ? 1.0f : 0.0f; }

    float noiseOnFirstChannel (int channel, int sample)
    {
        // A fixed sequence, so every render hears the same noise.
        if (channel != 0)
            return 0.0f;

        auto state = (juce::uint32) sample * 2654435761u + 12345u;
        state ^= state >> 15; state *= 2246822519u; state ^= state >> 13;
        return (float) (state & 0xffff) / 32768.0f - 1.0f;
    }

    juce::StringArray set (const juce::String& name, const juce::String& value)
    {
        return { "--set", name + "=" + value };
    }

    /** A session that renders one input to several files, one per scene, in one process. */
    class AudioPath : public ::testing::Test
    {
    protected:
        juce::File scratch = juce::File::createTempFile ("klvaudio");
        juce::File input = scratch.getChildFile ("in.wav");

        void SetUp() override      { ASSERT_TRUE (scratch.createDirectory()); }
        void TearDown() override   { scratch.deleteRecursively(); }

        /** The fixed part: a layout, the configurations, and distance attenuation off so
            that the levels are those of the panning alone. klvhost waits until the plug-in
            sounds before each render; the scene follows a change within a few of the plug-in's
            10 ms ticks, well inside the silence before the render. */
        static juce::StringArray session (int inputs, int outputs, const juce::String& inputConfig, const juce::String& outputConfig)
        {
            juce::StringArray arguments { "--settle-ms", "100", "--layout", juce::String (inputs), juce::String (outputs) };
            arguments.addArray (set ("Gain Attenuation Curve", "Off"));
            arguments.addArray (set ("EQ Attenuation Curve", "Off"));
            arguments.addArray (set ("Input Channel Config", inputConfig));
            arguments.addArray (set ("Output Channel Config", outputConfig));
            return arguments;
        }

        /** Runs the session with one render after each scene's settings; the levels per scene. */
        std::vector<Levels> render (juce::StringArray arguments, int inputChannels, const Signal& signal,
                                    const std::vector<juce::StringArray>& scenes)
        {
            writeWav (input, inputChannels, signal);
            arguments.addArray ({ "--input", input.getFullPathName() });

            for (size_t i = 0; i < scenes.size(); ++i)
            {
                arguments.addArray (scenes[i]);
                arguments.addArray ({ "--render", scratch.getChildFile ("out" + juce::String ((int) i) + ".wav").getFullPathName() });
            }

            const auto run = klvtest::runOnBundle (arguments);
            EXPECT_EQ (run.exitCode, 0) << run.err;

            std::vector<Levels> result;

            if (const auto* steps = run.results.getArray())
                for (const auto& step : *steps)
                    if (step["action"] == juce::var ("render"))
                    {
                        EXPECT_EQ (step["settled"], juce::var (true)) << "the plug-in never sounded before the render";
                        EXPECT_EQ (step["statistics"]["nonFinite"], juce::var (0));
                        result.push_back (measure (klvtest::readWav (juce::File (step["file"].toString()))));
                    }

            EXPECT_EQ (result.size(), scenes.size()) << arguments.joinIntoString (" ");
            result.resize (scenes.size());
            return result;
        }
    };

    juce::StringArray position (double x, double y, double z)
    {
        auto arguments = set ("X", juce::String (x));
        arguments.addArray (set ("Y", juce::String (y)));
        arguments.addArray (set ("Z", juce::String (z)));
        return arguments;
    }

    std::vector<juce::StringArray> scenesOf (const std::vector<klvtest::CubeCase>& cases)
    {
        std::vector<juce::StringArray> scenes;
        for (const auto& c : cases)
            scenes.push_back (position (c.x, c.y, c.z));
        return scenes;
    }

}

TEST_F (AudioPath, aMonoSourceReachesTheCubeCornersByTheSineLaw)
{
    const auto levels = render (session (1, 8, "Mono", "8ch Cube"), 1, constantOnFirstChannel, scenesOf (klvtest::cubeCases));

    for (size_t i = 0; i < klvtest::cubeCases.size(); ++i)
        for (size_t corner = 0; corner < 8; ++corner)
            EXPECT_NEAR (levels[i].mean[corner], klvtest::cubeCases[i].corners[corner], 1.0e-4)
                << "source at " << klvtest::cubeCases[i].x << ", " << klvtest::cubeCases[i].y << ", " << klvtest::cubeCases[i].z << ", corner " << corner;
}

TEST_F (AudioPath, aMonoSourceIsEncodedAsItsCubeAtEveryOrderTheHostCanCarry)
{
    // Orders above three need more channels than a VST3 bus of this host carries.
    struct Case { const char* config; int order; };

    for (const auto& c : { Case { "1st Order Ambisonic", 1 }, Case { "2nd Order Ambisonic", 2 }, Case { "3rd Order Ambisonic", 3 } })
    {
        const auto channels = juce::square (c.order + 1);
        const auto levels = render (session (1, channels, "Mono", c.config), 1, constantOnFirstChannel, scenesOf (klvtest::cubeCases));

        for (size_t i = 0; i < klvtest::cubeCases.size(); ++i)
        {
            const auto expected = klvtest::encodeCube (klvtest::cubeCases[i].corners, c.order);
            ASSERT_EQ (levels[i].mean.size(), expected.size()) << c.config;

            for (size_t j = 0; j < expected.size(); ++j)
                EXPECT_NEAR (levels[i].mean[j], expected[j], 1.0e-4)
                    << c.config << ", source at " << klvtest::cubeCases[i].x << ", " << klvtest::cubeCases[i].y << ", " << klvtest::cubeCases[i].z << ", ACN " << j;
        }
    }

    // The first-order stream of a front source, written out: W, Y, Z, X.
    const auto front = klvtest::encodeCube (klvtest::cubeCases[1].corners, 1);
    EXPECT_NEAR (front[0], 0.56419, 1.0e-4);
    EXPECT_NEAR (front[1], 0.0, 1.0e-6);
    EXPECT_NEAR (front[2], 0.0, 1.0e-6);
    EXPECT_NEAR (front[3], 0.56419, 1.0e-4);
}

namespace
{
    constexpr int circleSteps = 16;

    /** Scenes of a source going round the listener on a horizontal circle in the cube's
        face band, starting in front and turning right. */
    std::vector<juce::StringArray> horizontalCircle()
    {
        std::vector<juce::StringArray> scenes;

        for (int i = 0; i < circleSteps; ++i)
        {
            const auto azimuth = juce::MathConstants<double>::twoPi * i / circleSteps;
            scenes.push_back (position (3.0 * std::sin (azimuth), 3.0 * std::cos (azimuth), 0.0));
        }

        return scenes;
    }

    /** The horizontal angle between two directions, 0 to 180 degrees. */
    double azimuthDifference (const juce::Vector3D<double>& a, const juce::Vector3D<double>& b)
    {
        const auto difference = std::atan2 (a.x, a.y) - std::atan2 (b.x, b.y);
        return std::abs (juce::radiansToDegrees (std::remainder (difference, juce::MathConstants<double>::twoPi)));
    }

    /** The directions of a layout's speakers in channel order; the LFE has none. */
    std::vector<std::optional<juce::Vector3D<double>>> speakerDirections (const juce::String& config)
    {
        std::vector<std::optional<juce::Vector3D<double>>> directions;

        for (auto id : tessaline::tableAt (tessaline::channelConfigTable(), tessaline::getConfigIdFromName (config, true)).speakers)
        {
            const auto& speaker = tessaline::tableAt (tessaline::speakerTable(), id);
            directions.push_back (speaker.isLfe != 0 ? std::nullopt : std::optional (speaker.position));
        }

        return directions;
    }
}

TEST_F (AudioPath, aTranscodedSourceLeadsTheLoudestSpeakerAndKeepsItsEnergyRoundTheCircle)
{
    // Where the energy strays more than 1.5 dB, the bound is the measured one: Quad's first
    // order is fixed by the product's own rows, and 5.1 leaves a 140 degree gap behind.
    struct Case { const char* layout; int order; double energyDecibels; };

    for (const auto& c : { Case { "Quad", 1, 1.51 },   Case { "Quad", 3, 1.5 },    Case { "Quad", 7, 1.5 },
                           Case { "5.1ch", 1, 2.2 },   Case { "5.1ch", 3, 1.6 },   Case { "5.1ch", 7, 1.6 },
                           Case { "7.1.4ch", 1, 1.5 }, Case { "7.1.4ch", 3, 1.5 }, Case { "7.1.4ch", 7, 1.5 },
                           Case { "22.2ch", 1, 1.5 },  Case { "22.2ch", 3, 1.5 },  Case { "22.2ch", 7, 1.5 } })
    {
        const auto speakers = speakerDirections (c.layout);
        auto arguments = session (1, (int) speakers.size(), "Mono", c.layout);
        arguments.addArray (set ("Transcoding Ambisonic Order", juce::String (c.order)));
        const auto levels = render (arguments, 1, constantOnFirstChannel, horizontalCircle());
        SCOPED_TRACE (juce::String (c.layout) + " at order " + juce::String (c.order));

        std::vector<double> powers;

        for (int i = 0; i < circleSteps; ++i)
        {
            const auto azimuth = juce::MathConstants<double>::twoPi * i / circleSteps;
            const juce::Vector3D<double> source { std::sin (azimuth), std::cos (azimuth), 0.0 };
            const auto& heard = levels[(size_t) i];
            ASSERT_EQ (heard.rms.size(), speakers.size());
            powers.push_back (heard.power());

            // The cube spreads a source over corners 45 degrees to either side of it, so the
            // loudest speaker may be that much further round than the nearest one.
            double nearest = 180.0;
            for (const auto& speaker : speakers)
                if (speaker)
                    nearest = std::min (nearest, azimuthDifference (*speaker, source));

            const auto& loudest = speakers[(size_t) heard.loudest()];
            ASSERT_TRUE (loudest.has_value()) << "the LFE is loudest at " << juce::radiansToDegrees (azimuth);
            EXPECT_LE (azimuthDifference (*loudest, source), nearest + 45.5) << "source at " << juce::radiansToDegrees (azimuth) << " degrees";

            // A centre speaker may lead a source off centre, a speaker on the far side never.
            if (std::abs (source.x) > 0.5)
            {
                EXPECT_GT (loudest->x * source.x, -1.0e-3) << "the loudest speaker is on the wrong side at " << juce::radiansToDegrees (azimuth);
            }
        }

        const auto meanPower = std::accumulate (powers.begin(), powers.end(), 0.0) / (double) powers.size();
        ASSERT_GT (meanPower, 0.0);

        for (int i = 0; i < circleSteps; ++i)
            EXPECT_NEAR (juce::Decibels::gainToDecibels (powers[(size_t) i] / meanPower) / 2.0, 0.0, c.energyDecibels)
                << "source at " << 360.0 * i / circleSteps << " degrees";
    }
}

namespace
{
    double earBalanceDecibels (const Levels& levels)
    {
        return juce::Decibels::gainToDecibels (levels.rms[1] / levels.rms[0]);
    }
}

TEST_F (AudioPath, aSourceBesideTheListenerIsLouderInTheNearEar)
{
    // The measured head shadows the far ear by well over 6 dB across the band.
    const auto levels = render (session (1, 2, "Mono", "Binaural(QSB)"), 1, noiseOnFirstChannel,
                                { position (3, 0, 0), position (-3, 0, 0), position (0, 3, 0) });

    EXPECT_GT (earBalanceDecibels (levels[0]), 6.0);
    EXPECT_LT (earBalanceDecibels (levels[1]), -6.0);
    EXPECT_NEAR (earBalanceDecibels (levels[2]), 0.0, 1.5);
}

TEST_F (AudioPath, anAmbisonicSceneRenderedBinaurallyTurnsWithItsYaw)
{
    // A plane wave from the front in first-order ACN: W, Y, Z, X.
    const auto frontWave = [] (int channel, int sample)
    {
        constexpr float weights[] { 0.28209479f, 0.0f, 0.0f, 0.48860251f };
        return weights[channel] * noiseOnFirstChannel (0, sample);
    };

    const auto levels = render (session (4, 2, "1st Order Ambisonic", "Binaural(QSB)"), 4, frontWave,
                                { set ("Yaw", "0"), set ("Yaw", "90"), set ("Yaw", "-90") });

    EXPECT_NEAR (earBalanceDecibels (levels[0]), 0.0, 1.5);
    EXPECT_GT (earBalanceDecibels (levels[1]), 3.0);
    EXPECT_LT (earBalanceDecibels (levels[2]), -3.0);
}

TEST_F (AudioPath, aPositivePitchLiftsTheFrontOfASpeakerGroupAndOfAnAmbisonicSceneAlike)
{
    // Both from the front: two stereo sources, and a first-order plane wave (W, Y, Z, X).
    const auto noiseOnEveryChannel = [] (int, int sample) { return noiseOnFirstChannel (0, sample); };
    const auto frontWave = [] (int channel, int sample)
    {
        constexpr float weights[] { 0.28209479f, 0.0f, 0.0f, 0.48860251f };
        return weights[channel] * noiseOnFirstChannel (0, sample);
    };

    // The cube's corners: bottom 0 to 3, top 4 to 7.
    const auto topOverBottomDecibels = [] (const Levels& levels)
    {
        double bottom = 0.0, top = 0.0;
        for (size_t corner = 0; corner < 8; ++corner)
            (corner < 4 ? bottom : top) += juce::square (levels.rms[corner]);

        return juce::Decibels::gainToDecibels (top / bottom) / 2.0;
    };

    struct Case { const char* input; int channels; Signal signal; };

    for (const auto& c : { Case { "Stereo", 2, noiseOnEveryChannel }, Case { "1st Order Ambisonic", 4, frontWave } })
    {
        SCOPED_TRACE (c.input);
        const auto levels = render (session (c.channels, 8, c.input, "8ch Cube"), c.channels, c.signal,
                                    { set ("Pitch", "45"), set ("Pitch", "-45") });

        EXPECT_GT (topOverBottomDecibels (levels[0]), 3.0) << "pitch +45 degrees";
        EXPECT_LT (topOverBottomDecibels (levels[1]), -3.0) << "pitch -45 degrees";
    }
}

namespace
{
    constexpr int switchBlockSize = 512;
    constexpr double sineHz = 220.0;
    constexpr float sineAmplitude = 0.5f;

    /** A sine that starts gently (a 20 ms raised-cosine onset), so that only the switch can
        step faster than the sine itself, even through a binaural renderer. */
    float sineOnFirstChannel (int channel, int sample)
    {
        constexpr double onsetSamples = 0.02 * sampleRate;
        const auto onset = sample < onsetSamples ? 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * sample / onsetSamples) : 1.0;
        const auto sine = std::sin (juce::MathConstants<double>::twoPi * sineHz * sample / sampleRate);
        return channel == 0 ? sineAmplitude * (float) (onset * sine) : 0.0f;
    }

    /** The loudest sample of every block, over all channels. */
    std::vector<float> blockPeaks (const juce::AudioBuffer<float>& samples)
    {
        std::vector<float> peaks;

        for (int start = 0; start + switchBlockSize <= samples.getNumSamples(); start += switchBlockSize)
        {
            float peak = 0.0f;
            for (int channel = 0; channel < samples.getNumChannels(); ++channel)
                peak = std::max (peak, samples.getMagnitude (channel, start, switchBlockSize));
            peaks.push_back (peak);
        }

        return peaks;
    }
}

TEST_F (AudioPath, switchingTheOutputWhileRenderingFadesOutAndInWithoutAClick)
{
    // 6 s: time for a binaural chain to load after the switch, and for the plug-in's message
    // thread to act on it even when the machine is busy.
    constexpr int length = 288000;
    constexpr int switchMilliseconds = 500;
    const auto switchBlock = (int) (switchMilliseconds * sampleRate / 1000.0) / switchBlockSize;
    writeWav (input, 1, sineOnFirstChannel, length);

    struct Case { const char* from; const char* to; };

    for (const auto& c : { Case { "Stereo", "5.1ch" }, Case { "5.1ch", "Binaural(QSB)" }, Case { "Binaural(QSB)", "8ch Cube" },
                           Case { "8ch Cube", "1st Order Ambisonic" } })
    {
        const auto output = scratch.getChildFile ("switch.wav");
        auto arguments = session (1, 8, "Mono", c.from);
        arguments.addArray ({ "--block-size", juce::String (switchBlockSize), "--input", input.getFullPathName(),
                              "--change-at", juce::String (switchMilliseconds), juce::String ("Output Channel Config=") + c.to,
                              "--render", output.getFullPathName() });
        const auto run = klvtest::runOnBundle (arguments);
        SCOPED_TRACE (juce::String (c.from) + " to " + c.to);
        ASSERT_EQ (run.exitCode, 0) << run.err;

        const auto statistics = run.results[run.results.size() - 1]["statistics"];
        EXPECT_EQ (statistics["nonFinite"], juce::var (0));

        const auto peaks = blockPeaks (klvtest::readWav (output));
        ASSERT_GT (peaks.size(), (size_t) switchBlock + 40);
        const auto before = peaks[(size_t) switchBlock - 1], after = peaks.back();
        ASSERT_GT (before, 0.05f);
        ASSERT_GT (after, 0.05f);

        // The fade-out starts when the plug-in's message thread has seen the change.
        auto fadeStart = (size_t) switchBlock;
        while (fadeStart < peaks.size() && peaks[fadeStart] > 0.5f * before)
            ++fadeStart;

        // The old chain fades 48 dB down and is dropped; the next one fades in from 48 dB down,
        // after a silence if it takes the plug-in's message thread a block or more to build it.
        const auto quiet = 0.01f * before;
        auto firstQuiet = fadeStart;
        while (firstQuiet < peaks.size() && peaks[firstQuiet] > quiet)
            ++firstQuiet;

        auto firstSounding = firstQuiet;
        while (firstSounding < peaks.size() && peaks[firstSounding] <= quiet)
            ++firstSounding;

        EXPECT_LE (firstQuiet - fadeStart, 8u) << "the fade-out lasts about 50 ms";
        ASSERT_LT (firstSounding, peaks.size()) << "the next chain sounds";

        // The fade-out ends low and the fade-in starts low, each moving gradually.
        EXPECT_LT (peaks[firstQuiet - 1], 0.1f * before);
        EXPECT_LT (peaks[firstSounding], 0.1f * after);

        // A sine moves by at most its amplitude times 2 pi f / fs from one sample to the next.
        const auto sineStep = (float) (juce::MathConstants<double>::twoPi * sineHz / sampleRate);
        EXPECT_LT ((float) statistics["largestStep"], 1.5f * std::max (before, after) * sineStep);
    }
}
