/*
 * Runs AmbisonicEncoder on ramps fed into the eight cube corners and compares each output channel
 * with a fixed gain times the ramp. EncoderFixture sets an eight-channel discrete input against
 * the chosen output set and prepares for 64-sample blocks. encode makes the buffer wide enough for
 * both buses, writes 1, 2, 3 ... into the chosen corners and processes the buffer in place.
 * Because expectChannel's tolerance grows with the sample, it is the relative error that counts.
 */
#include "engine/AmbisonicEncoder.h"

#include "core/ChannelConfigs.h"
#include "engine/AmbisonicChannelSets.h"
#include "support/BusLayouts.h"

#include <gtest/gtest.h>

using namespace tessaline;
using Set = juce::AudioChannelSet;

namespace
{
    constexpr int blockSize = 64;

    struct EncoderFixture
    {
        explicit EncoderFixture (const Set& output)
        {
            const auto layout = klvtest::busesLayout (Set::discreteChannels (8), output);
            EXPECT_TRUE (encoder.setBusesLayout (layout));
            encoder.prepareToPlay (48000.0, blockSize);
        }

        // Feeds the ramp 1, 2, 3 ... to the given corners and returns the encoded block.
        juce::AudioBuffer<float> encode (std::initializer_list<int> corners, int numSamples = blockSize)
        {
            // The buffer carries both the input and the output in place, so it needs at least 8
            // channels for the corners and as many channels as the output bus uses.
            juce::AudioBuffer<float> buffer (juce::jmax (8, encoder.getTotalNumOutputChannels()), numSamples);
            buffer.clear();

            for (auto corner : corners)
                for (int i = 0; i < numSamples; ++i)
                    buffer.setSample (corner, i, float (i + 1));

            juce::MidiBuffer midi;
            encoder.processBlock (buffer, midi);
            return buffer;
        }

        AmbisonicEncoder encoder;
    };

    void expectChannel (const juce::AudioBuffer<float>& buffer, int channel, double gain, int numSamples = blockSize)
    {
        for (int i = 0; i < numSamples; ++i)
            ASSERT_NEAR (buffer.getSample (channel, i), gain * (i + 1), 2e-5 * (i + 1)) << "channel " << channel << " sample " << i;
    }
}

TEST (AmbisonicEncoder, cornerBecomesAPlaneWave)
{
    EncoderFixture fixture (Set::ambisonic (1));
    // Corner 0 lies on the cube diagonal at (-1, 1, -1)/√3 ≈ (-0.577, 0.577, -0.577).
    const auto bfl = getSpeakerPositions (22)[0];
    ASSERT_NEAR (bfl.x, -0.57735, 1e-3);
    ASSERT_NEAR (bfl.y, 0.57735, 1e-3);
    ASSERT_NEAR (bfl.z, -0.57735, 1e-3);

    const auto out = fixture.encode ({ 0 });
    // W gets 1/(2√π) ≈ 0.28209. The first-order channels get √(3/(4π)) ≈ 0.48860 times -x, z and y
    // of the corner, in that channel order.
    expectChannel (out, 0, 0.28209479177387814);
    expectChannel (out, 1, -0.4886025119029199 * bfl.x);
    expectChannel (out, 2, 0.4886025119029199 * bfl.z);
    expectChannel (out, 3, 0.4886025119029199 * bfl.y);

    // Channels 4 to 7 lie beyond the four-channel output and must stay zero.
    for (int channel = 4; channel < 8; ++channel)
        expectChannel (out, channel, 0.0);
}

TEST (AmbisonicEncoder, allCornersTogetherLeaveOnlyW)
{
    EncoderFixture fixture (Set::ambisonic (3));
    // With all eight corners fed together, every part above W cancels up to order 3, and W adds up
    // to eight times 0.28209.
    const auto out = fixture.encode ({ 0, 1, 2, 3, 4, 5, 6, 7 });

    expectChannel (out, 0, 8 * 0.28209479177387814);

    for (int channel = 1; channel < 16; ++channel)
        expectChannel (out, channel, 0.0);
}

TEST (AmbisonicEncoder, lowerOrderTruncatesAndRestoresWithoutPrepare)
{
    EncoderFixture fixture (makeAmbisonicChannelSet (7));
    // Corners 1 and 4 together at order 7 fill channels up to degree 7, as checked further down.
    const auto full = fixture.encode ({ 1, 4 });

    fixture.encoder.setOrder (3);
    const auto truncated = fixture.encode ({ 1, 4 });

    for (int channel = 0; channel < 64; ++channel)
    {
        // The ramp's first sample is 1, so sample 0 of the full output equals each channel's gain.
        const auto expected = channel < 16 ? full.getSample (channel, 0) : 0.0f;
        expectChannel (truncated, channel, expected);
    }

    // A negative order silences the output, checked over all channels of the block.
    fixture.encoder.setOrder (-4);
    const auto silent = fixture.encode ({ 1, 4 });
    EXPECT_EQ (silent.getMagnitude (0, blockSize), 0.0f);

    // An order above 7 brings back the full 64-channel output without a new prepareToPlay.
    fixture.encoder.setOrder (9);
    const auto restored = fixture.encode ({ 1, 4 });

    for (int channel = 0; channel < 64; ++channel)
        expectChannel (restored, channel, full.getSample (channel, 0));

    // Degree 7 is actually present in the full stream.
    float degreeSeven = 0.0f;

    // Channels 49 to 63 hold degree 7. Unless one of them is non-zero, the restore check above
    // could not tell order 7 from order 6.
    for (int channel = 49; channel < 64; ++channel)
        degreeSeven = juce::jmax (degreeSeven, full.getMagnitude (channel, 0, 1));

    EXPECT_GT (degreeSeven, 0.01f);
}

TEST (AmbisonicEncoder, shortBlockIsProcessedOverItsOwnLength)
{
    EncoderFixture fixture (Set::ambisonic (1));
    // A 10-sample block in a fixture prepared for 64 samples must be processed over its own 10
    // samples and keep that length.
    const auto out = fixture.encode ({ 0 }, 10);

    EXPECT_EQ (out.getNumSamples(), 10);
    expectChannel (out, 0, 0.28209479177387814, 10);
}

TEST (AmbisonicEncoder, acceptsTheCubeInAndAnyAmbisonicSetOut)
{
    // The input must be eight discrete channels, and the output an ambisonic set or 49 or 64
    // discrete channels. 16 discrete channels and stereo are refused on either side.
    const struct { Set input, output; bool supported; } cases[] = {
        { Set::discreteChannels (8), Set::ambisonic (1), true },
        { Set::discreteChannels (8), Set::ambisonic (0), true },
        { Set::discreteChannels (8), Set::discreteChannels (64), true },
        { Set::discreteChannels (8), Set::discreteChannels (49), true },
        { Set::discreteChannels (8), Set::stereo(), false },
        { Set::discreteChannels (8), Set::discreteChannels (16), false },
        { Set::stereo(), Set::ambisonic (1), false },
    };

    AmbisonicEncoder encoder;

    for (const auto& c : cases)
    {
        const auto layout = klvtest::busesLayout (c.input, c.output);
        EXPECT_EQ (encoder.isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}
