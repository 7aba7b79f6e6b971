/*
 * Runs AmbisonicDecoder on constant input frames and checks the speaker gains, order truncation,
 * silent outputs and accepted bus layouts. DecoderFixture builds the fake state provider and the
 * decoder for one output configuration and matrix set. It then sets the order and prepares for
 * 32-sample blocks before any decode. Each decode fills one channel per frame value with that
 * constant and leaves every remaining channel at zero.
 */
#include "engine/AmbisonicDecoder.h"

#include "support/FakeStateProvider.h"
#include "core/ParameterIds.h"
#include "engine/AmbisonicChannelSets.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    struct DecoderFixture
    {
        DecoderFixture (ChannelConfigId output, DecoderMatrixSet set, int order)
            : provider (43, output), decoder (&provider, output, set)
        {
            decoder.setOrder (order);
            decoder.prepareToPlay (48000.0, 32);
        }

        /** Decodes one constant frame, in a buffer of the given width. */
        juce::AudioBuffer<float> decode (std::initializer_list<float> frame, int channels)
        {
            juce::AudioBuffer<float> buffer (channels, 32);
            buffer.clear();
            int channel = 0;
            for (auto value : frame)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel++), value, 32);

            decoder.processBlock (buffer, midi);
            return buffer;
        }

        klvtest::FakeStateProvider provider;
        AmbisonicDecoder decoder;
        juce::MidiBuffer midi;
    };
}

TEST (AmbisonicDecoder, quadSamplingWithDensity)
{
    DecoderFixture fixture (8, DecoderMatrixSet::Sampling, 1);

    // -3 dB on the W gain scales W by 10^(-3/20) ≈ 0.70794578, so 0.5 per speaker becomes
    // 0.35397289.
    for (const auto& [db, expected] : { std::pair { 0.0f, 0.5f }, std::pair { -3.0f, 0.35397289f } })
    {
        fixture.provider.set (ParameterIds::WChannelGain(), db);
        const auto out = fixture.decode ({ 1, 0, 0, 0 }, 4);

        for (int speaker = 0; speaker < 4; ++speaker)
            EXPECT_NEAR (out.getSample (speaker, 31), expected, 1e-6) << db << " " << speaker;
    }
}

TEST (AmbisonicDecoder, monoAndStereoOutputs)
{
    for (auto set : { DecoderMatrixSet::Sampling, DecoderMatrixSet::Tabulated })
    {
        DecoderFixture mono (1, set, 3);
        mono.provider.set (ParameterIds::WChannelGain(), -3.0f);
        const auto monoOut = mono.decode ({ 0.8f, 0.5f, 0.4f, 0.3f, 0.2f }, 16);
        // Only W reaches the mono output, so 0.8 at -3 dB gives 0.8 × 0.70794578 with either
        // matrix set.
        EXPECT_NEAR (monoOut.getSample (0, 0), 0.8f * 0.70794578f, 1e-6);

        DecoderFixture stereo (3, set, 1);
        const auto stereoOut = stereo.decode ({ 1.0f, 0.6f, 0.3f, 0.2f }, 4);
        // Left is 0.5 W + 0.5 Y and right is 0.5 W - 0.5 Y, so with W = 1 and Y = 0.6 they come to
        // 0.8 and 0.2.
        EXPECT_NEAR (stereoOut.getSample (0, 0), 0.5f + 0.3f, 1e-6);   // left
        EXPECT_NEAR (stereoOut.getSample (1, 0), 0.5f - 0.3f, 1e-6);   // right
        EXPECT_EQ (stereoOut.getMagnitude (2, 0, 32), 0.0f);
    }
}

TEST (AmbisonicDecoder, lfeStaysSilentAndTopIsFed)
{
    // Only W is fed, at order 3 with 16 input channels. Speakers 0 to 10 are the outputs: index 3
    // must stay silent while every other speaker gets signal, and channels 11 to 15 must be left
    // at zero.
    DecoderFixture fixture (30, DecoderMatrixSet::Tabulated, 3);
    const auto out = fixture.decode ({ 1 }, 16);

    for (int speaker = 0; speaker < 11; ++speaker)
    {
        if (speaker == 3)
            EXPECT_EQ (out.getMagnitude (speaker, 0, 32), 0.0f);
        else
            EXPECT_GT (out.getMagnitude (speaker, 0, 32), 0.0f) << speaker;
    }

    for (int channel = 11; channel < 16; ++channel)
        EXPECT_EQ (out.getMagnitude (channel, 0, 32), 0.0f) << channel;
}

TEST (AmbisonicDecoder, orderTruncatesTheInput)
{
    DecoderFixture fixture (8, DecoderMatrixSet::Tabulated, 3);
    const auto third = fixture.decode ({ 0, 0, 0, 0, 1 }, 16);   // ACN 4, second order
    // At order 3 this second-order channel reaches speaker 0.
    EXPECT_GT (third.getMagnitude (0, 32), 0.0f);

    fixture.decoder.setOrder (1);
    // Order 1 keeps (1 + 1)² = 4 matrix rows, so ACN 4 no longer reaches any speaker.
    EXPECT_EQ (fixture.decoder.getMatrix().numRows, 4u);
    const auto first = fixture.decode ({ 0, 0, 0, 0, 1 }, 16);
    EXPECT_EQ (first.getMagnitude (0, 32), 0.0f);

    const auto* coefficients = fixture.decoder.getMatrix().coefficients;
    // Setting the same order again must keep the same coefficient array rather than build a new
    // one.
    fixture.decoder.setOrder (1);
    EXPECT_EQ (fixture.decoder.getMatrix().coefficients, coefficients);
}

TEST (AmbisonicDecoder, outputWithoutAMatrixIsSilentAndEmptyBlocksAreSafe)
{
    DecoderFixture fixture (45, DecoderMatrixSet::Tabulated, 3);
    // With this output configuration the decoder has no matrix, and all-ones input must come out
    // silent.
    EXPECT_EQ (fixture.decode ({ 1, 1, 1, 1 }, 16).getMagnitude (0, 32), 0.0f);

    juce::AudioBuffer<float> empty (16, 0);
    // A zero-sample block only has to pass through processBlock; nothing is checked beyond its
    // return.
    fixture.decoder.processBlock (empty, fixture.midi);
}

TEST (AmbisonicDecoder, layoutSupport)
{
    klvtest::FakeStateProvider provider (43, 8);
    AmbisonicDecoder decoder (&provider, 8, DecoderMatrixSet::Sampling);
    using Set = juce::AudioChannelSet;

    // Ambisonic input and 64 discrete inputs are accepted when an output bus is present. 16
    // discrete channels, stereo input and any layout without an output bus are refused.
    const struct { Set input; Set output; bool hasOutput; bool accepted; } cases[] = {
        { Set::ambisonic (1), Set::stereo(), true, true },
        { Set::discreteChannels (64), Set::discreteChannels (24), true, true },
        { Set::discreteChannels (16), Set::mono(), true, false },
        { Set::stereo(), Set::stereo(), true, false },
        { Set::ambisonic (3), Set(), false, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        if (c.hasOutput)
            layout.outputBuses.add (c.output);

        EXPECT_EQ (decoder.checkBusesLayoutSupported (layout), c.accepted) << c.input.getDescription();
    }
}
