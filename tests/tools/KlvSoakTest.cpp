#include "support/host/HostProcess.h"
#include "support/host/SwitchClicks.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

// A minute of audio through the built bundle in klvhost, rendered on the host's audio
// thread with every automatable parameter at a random value before each block, while the
// host's message thread switches the input and output configurations at random moments.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int soakSamples = 60 * (int) sampleRate;
    constexpr double sineHz = 220.0;
    constexpr float amplitude = 0.25f;

    /** A sine with a gentle 20 ms onset: its largest step is its amplitude times 2 pi f / fs. */
    void writeSine (const juce::File& file)
    {
        juce::AudioBuffer<float> samples (1, soakSamples);
        constexpr double onsetSamples = 0.02 * sampleRate;

        for (int i = 0; i < soakSamples; ++i)
        {
            const auto onset = i < onsetSamples ? 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * i / onsetSamples) : 1.0;
            samples.setSample (0, i, amplitude * (float) (onset * std::sin (juce::MathConstants<double>::twoPi * sineHz * i / sampleRate)));
        }

        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (file), sampleRate, 1, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, soakSamples));
    }

    // The master gain stage reaches at most 2; with the loudest chain it stays below the
    // output clip for this sine.
    constexpr float clipLimit = 2.0f;
}

TEST (HostSoak, aMinuteOfRandomAutomationAndSwitchesThroughTheBundleStaysFiniteAndSwitchesWithoutClicks)
{
    const juce::TemporaryFile input (".wav"), output (".wav");
    writeSine (input.getFile());

    const auto started = juce::Time::getMillisecondCounter();
    const auto run = klvtest::runOnBundle ({ "--layout", "1", "8", "--input", input.getFile().getFullPathName(),
                                             "--automate", "20240611:0.5", "--render", output.getFile().getFullPathName() });
    const auto seconds = (juce::Time::getMillisecondCounter() - started) / 1000.0;
    ASSERT_EQ (run.exitCode, 0) << run.err;

    const auto render = run.step ("render");
    const auto statistics = render["statistics"];
    const auto automation = render["automation"];
    const auto peak = (float) statistics["peak"];
    const auto* switches = automation["switches"].getArray();
    ASSERT_NE (switches, nullptr);

    EXPECT_EQ (render["samples"], juce::var (soakSamples));
    EXPECT_EQ (statistics["nonFinite"], juce::var (0));
    EXPECT_GT (peak, amplitude * 0.1f) << "the soak sounded";
    EXPECT_LT (peak, clipLimit);
    EXPECT_EQ (automation["automated"].size(), 16) << juce::JSON::toString (automation["automated"]);
    EXPECT_GE (switches->size(), 20);

    const auto silences = klvtest::expectSwitchesWithoutClicks (automation, peak, sampleRate, blockSize);
    EXPECT_GE (silences, (int) switches->size() / 2) << "most switches rebuilt the chain behind a silence";

    std::cout << "[ soak     ] " << switches->size() << " switches in " << seconds << " s" << std::endl;
}
