/*
 * Checks the cube panner. SourcePanner's per-corner gains are tested for single positions.
 * Panner3D's block processing is tested with positions, attenuation slots and shelf coefficients
 * taken from a fake provider. PannerFixture sets a layout of the given inputs onto eight corner
 * outputs and prepares the panner; run then feeds ones on the inputs, so each output sample reads
 * as a corner gain. Position changes follow a 50 ms linear ramp, so tests run enough blocks before
 * reading settled values.
 */
#include "engine/Panner3D.h"

#include "support/FakeStateProvider.h"
#include "support/BusLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tessaline;

namespace
{
    // The equal share of a centred source: eight equal squared gains summing to one give sqrt(1/8)
    // = 0.35355339.
    constexpr float centreGain = 0.35355339f;

    struct PannerFixture
    {
        explicit PannerFixture (int inputs, double sampleRate = 48000.0, int blockSize = 256)
            : provider (inputs == 1 ? 2 : 3, 22), panner (&provider)
        {
            EXPECT_TRUE (panner.setBusesLayout (klvtest::discreteLayout (inputs, 8)));
            panner.prepareToPlay (sampleRate, blockSize);
        }

        /** Runs a block of ones on every input channel and returns it. */
        juce::AudioBuffer<float> run (int channels, int samples)
        {
            // At least eight channels, so every corner output fits even with one input; clearing
            // keeps the unused channels silent.
            juce::AudioBuffer<float> buffer (std::max (channels, 8), samples);
            buffer.clear();
            for (int ch = 0; ch < channels; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, samples);

            panner.processBlock (buffer, midi);
            return buffer;
        }

        klvtest::FakeStateProvider provider;
        Panner3D panner;
        juce::MidiBuffer midi;
    };
}

TEST (SourcePanner, cornerGainsFollowTheSineLawOnTheCube)
{
    const auto s = 0.57735027f;
    // Each face case splits the gain over four corners at 0.5, since 4 × 0.25 = 1; the case beyond
    // a corner puts the whole gain on that one corner.
    const struct { float x, y, z; float gains[8]; } cases[] = {
        { 0, 0, 0, { centreGain, centreGain, centreGain, centreGain, centreGain, centreGain, centreGain, centreGain } },
        { 0, 3, 0, { 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0 } },     // projected onto the front face
        { s, 0, 0, { 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f } },
        { -2, -2, -2, { 0, 0, 1, 0, 0, 0, 0, 0 } },              // beyond the rear bottom left corner
    };

    AttenuationSlot slot;

    for (const auto& c : cases)
    {
        SourcePanner source (slot);
        source.setPosition (c.x, c.y, c.z);

        for (int corner = 0; corner < 8; ++corner)
            EXPECT_NEAR (source.getCornerGain (corner), c.gains[corner], 1e-6) << c.x << " " << c.y << " " << c.z << " corner " << corner;
    }
}

TEST (SourcePanner, squaredCornerGainsAddUpToTheSlotGainSquared)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> coordinate (-4.0f, 4.0f), gain (0.0f, 1.0f);
    AttenuationSlot slot;

    // A fixed seed keeps the 200 trials repeatable; coordinates up to ±4 also cover points outside
    // the cube.
    for (int trial = 0; trial < 200; ++trial)
    {
        slot.gain = gain (random);
        SourcePanner source (slot);
        source.setPosition (coordinate (random), coordinate (random), coordinate (random));

        double sum = 0.0;
        for (int corner = 0; corner < 8; ++corner)
            sum += juce::square ((double) source.getCornerGain (corner));

        // The panning keeps power: for a slot gain of 0.5, the eight squared corner gains must add
        // up to 0.25.
        EXPECT_NEAR (sum, juce::square ((double) slot.gain.load()), 1e-5);
    }
}

TEST (Panner3D, monoSourceAtTheCentreFeedsEveryCornerEqually)
{
    PannerFixture fixture (1);
    fixture.provider.setPositions ({ { 0, 0, 0 } });
    const auto out = fixture.run (1, 256);

    for (int corner = 0; corner < 8; ++corner)
        EXPECT_NEAR (out.getSample (corner, 255), centreGain, 1e-6) << corner;
}

TEST (Panner3D, positionChangesRampOverFiftyMilliseconds)
{
    // 50 ms is 2400 samples at 48000 Hz and 2205 at 44100 Hz.
    const struct { double rate; int rampSamples; } cases[] = { { 48000.0, 2400 }, { 44100.0, 2205 } };

    for (const auto& c : cases)
    {
        PannerFixture fixture (1, c.rate, 100);
        fixture.provider.setPositions ({ { 0, 0, 0 } });
        fixture.run (1, 100);

        // Front: the rear corners fall from 0.35355 to 0 linearly.
        fixture.provider.setPositions ({ { 0, 3, 0 } });
        std::vector<float> rear;
        // rampSamples / 100 + 2 blocks of 100 samples cover the ramp: 26 blocks for 2400 samples,
        // 24 for 2205.
        for (int block = 0; block < c.rampSamples / 100 + 2; ++block)
        {
            const auto out = fixture.run (1, 100);
            for (int i = 0; i < 100; ++i)
                rear.push_back (out.getSample (2, i));
        }

        // The rear gain is still positive one sample before the ramp ends, zero at its last
        // sample, and half the centre gain at its midpoint, which shows a linear ramp of exactly
        // rampSamples.
        EXPECT_GT (rear[(size_t) c.rampSamples - 2], 0.0f) << c.rate;
        EXPECT_NEAR (rear[(size_t) c.rampSamples - 1], 0.0f, 1e-6) << c.rate;
        EXPECT_NEAR (rear[(size_t) c.rampSamples / 2 - 1], centreGain / 2, 1e-3) << c.rate;
    }
}

TEST (Panner3D, soundingSourcesAreLimitedByChannelsAndPositions)
{
    // Two positions on opposite faces; the gains show which sources sound.
    const PositionList sides { { -3, 0, 0 }, { 3, 0, 0 } };
    // A source sounds only when it has both an input channel and a position, so the smaller of the
    // two counts decides which sources sound.
    const struct { int inputs, positions; bool leftSounds, rightSounds; } cases[] = {
        { 2, 2, true, true }, { 1, 2, true, false }, { 2, 1, true, false },
    };

    for (const auto& c : cases)
    {
        PannerFixture fixture (c.inputs);
        fixture.provider.setPositions (PositionList (sides.begin(), sides.begin() + c.positions));

        for (int block = 0; block < 10; ++block)   // past the 2400-sample ramp from the centre
            fixture.run (c.inputs, 256);

        const auto out = fixture.run (c.inputs, 64);

        EXPECT_EQ (out.getSample (0, 63) > 0.1f, c.leftSounds) << c.inputs << " " << c.positions;   // BFL
        EXPECT_EQ (out.getSample (1, 63) > 0.1f, c.rightSounds) << c.inputs << " " << c.positions;  // BFR
    }
}

TEST (Panner3D, extraChannelsComeOutSilentAndShortOrLongBlocksAreWhole)
{
    PannerFixture fixture (12, 48000.0, 64);
    // Twelve inputs but eight outputs: channels 8 to 11 carry ones into processBlock and must come
    // out cleared.
    fixture.provider.setPositions (PositionList (12, juce::Vector3D<double> (0, 0, 0)));

    // 16 and 300 samples are shorter and longer than the prepared 64.
    for (const auto samples : { 16, 64, 300 })
    {
        const auto out = fixture.run (12, samples);

        for (int ch = 8; ch < 12; ++ch)
            EXPECT_EQ (out.getMagnitude (ch, 0, samples), 0.0f) << ch;

        // Twelve sources at the centre: each corner carries 12 * 0.35355 over the whole block.
        EXPECT_NEAR (out.getSample (0, 0), 12 * centreGain, 1e-5) << samples;
        EXPECT_NEAR (out.getSample (7, samples - 1), 12 * centreGain, 1e-5) << samples;
    }
}

TEST (Panner3D, shelfFollowsItsSlotAndNeverKeepsANaN)
{
    PannerFixture fixture (1);
    fixture.provider.setPositions ({ { 0, 0, 0 } });

    // A first-order-like set that halves everything: b0 = 0.5, the rest 0.
    fixture.provider.slot (0).shelf.publish ({ 0.5f, 0.0f, 0.0f, 0.0f, 0.0f });
    // A set with b0 of 0.5 and zero feedback halves the centre gain on corner 3.
    EXPECT_NEAR (fixture.run (1, 64).getSample (3, 63), centreGain * 0.5f, 1e-6);

    // A broken set is refused: the previous one stays.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    fixture.provider.slot (0).shelf.publish ({ nan, 0.0f, 0.0f, 0.0f, 0.0f });
    EXPECT_NEAR (fixture.run (1, 64).getSample (3, 63), centreGain * 0.5f, 1e-6);

    // A NaN sample in the input does not live on in the filters.
    fixture.provider.slot (0).shelf.publish ({ 1.0f, 0.2f, 0.0f, -0.3f, 0.0f });
    juce::AudioBuffer<float> poisoned (8, 64);
    poisoned.clear();
    poisoned.setSample (0, 10, nan);
    // NaN on the first input at sample 10, with a filter set whose feedback carries state between
    // blocks; the following block must still be finite on every corner.
    fixture.panner.processBlock (poisoned, fixture.midi);

    const auto out = fixture.run (1, 64);
    for (int corner = 0; corner < 8; ++corner)
        EXPECT_TRUE (std::isfinite (out.getSample (corner, 63))) << corner;
}
