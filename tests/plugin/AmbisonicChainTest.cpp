/*
 * Runs the whole plug-in in-process at ambisonic orders 4 to 7 and checks two paths. A mono source
 * placed at each cube case must come out as that case's reference encoding. A random seventh-order
 * scene turned by yaw, pitch and roll must keep each order's energy while its channels change.
 * Both paths feed constant blocks until the chain settles, then read the last sample of one
 * further block.
 */
#include "support/CubeEncoding.h"
#include "support/RunningProcessor.h"

#include <gtest/gtest.h>

// The whole plug-in in this process, for the ambisonic orders whose 25 to 64 channels a
// VST3 host's speaker arrangements cannot carry.

namespace
{
    constexpr int blockSize = 512;

    /** One block of a constant per channel; the output of a settled chain is then constant too. */
    juce::AudioBuffer<float> constantBlock (const std::vector<float>& values)
    {
        // The channel count comes from the number of values, so callers pass one value per output
        // channel, (order + 1)^2 here, even for a mono input.
        juce::AudioBuffer<float> block ((int) values.size(), blockSize);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), values[(size_t) channel], blockSize);

        return block;
    }

    // Parameter values are handed to the processor as text.
    juce::String text (double value)   { return juce::String (value); }
}

TEST (AmbisonicChain, aMonoSourceIsEncodedAsItsCubeUpToSeventhOrder)
{
    for (int order = 4; order <= 7; ++order)
    {
        // Order 4 gives 25 channels and order 7 gives 64.
        const auto channels = juce::square (order + 1);
        const auto config = juce::String (order) + "th Order Ambisonic";
        SCOPED_TRACE (config);

        for (const auto& c : klvtest::cubeCases)
        {
            klvtest::RunningProcessor running (1, channels,
                                               { { "InputChannelConfig", "Mono" }, { "OutputChannelConfig", config },
                                                 { "DistanceGainAttCurve", "Off" }, { "DistanceEqGainAttCurve", "Off" },
                                                 { "Panner3D_X", text (c.x) }, { "Panner3D_Y", text (c.y) }, { "Panner3D_Z", text (c.z) } },
                                               blockSize);
            std::vector<float> input ((size_t) channels, 0.0f);
            // Only channel 0 carries the source, a constant 1, so each output channel settles to
            // its encoding gain.
            input[0] = 1.0f;
            ASSERT_TRUE (running.playUntilSettled (constantBlock (input)));

            auto block = constantBlock (input);
            running.process (block);
            const auto expected = klvtest::encodeCube (c.corners, order);

            for (int j = 0; j < channels; ++j)
                EXPECT_NEAR (block.getSample (j, blockSize - 1), expected[(size_t) j], 1.0e-4)
                    << "source at " << c.x << ", " << c.y << ", " << c.z << ", ACN " << j;
        }
    }
}

TEST (AmbisonicChain, aSeventhOrderSceneTurnedEveryWayKeepsTheEnergyOfEachOrder)
{
    std::vector<float> stream (64);
    juce::Random random (7);
    // The fixed seed 7 gives the same scene on every run, with values in [-0.1, 0.1).
    for (auto& value : stream)
        value = random.nextFloat() * 0.2f - 0.1f;

    struct Case { double yaw, pitch, roll; };

    for (const auto& c : { Case { 90, 0, 0 }, Case { 0, 45, 0 }, Case { 0, 0, -60 }, Case { 30, -20, 150 }, Case { -170, 80, 10 } })
    {
        klvtest::RunningProcessor running (64, 64,
                                           { { "InputChannelConfig", "7th Order Ambisonic" }, { "OutputChannelConfig", "7th Order Ambisonic" },
                                             { "Panner3D_YAW", text (c.yaw) }, { "Panner3D_PITCH", text (c.pitch) }, { "Panner3D_ROLL", text (c.roll) } },
                                           blockSize);
        SCOPED_TRACE ("yaw " + text (c.yaw) + ", pitch " + text (c.pitch) + ", roll " + text (c.roll));
        ASSERT_TRUE (running.playUntilSettled (constantBlock (stream)));

        auto block = constantBlock (stream);
        running.process (block);

        double moved = 0.0;

        for (int order = 0; order <= 7; ++order)
        {
            double before = 0.0, after = 0.0;

            for (int channel = order * order; channel < juce::square (order + 1); ++channel)
            {
                const auto out = (double) block.getSample (channel, blockSize - 1);
                before += juce::square ((double) stream[(size_t) channel]);
                after += juce::square (out);
                moved = std::max (moved, std::abs (out - stream[(size_t) channel]));
            }

            // For each order from 0 to 7, its energy after the turn divided by its energy before
            // must be 1 within 1e-3.
            EXPECT_NEAR (after / before, 1.0, 1.0e-3) << "order " << order;
        }

        // At least one channel must move by more than 0.01, so that a skipped rotation cannot pass
        // the energy checks.
        EXPECT_GT (moved, 0.01) << "the scene was turned";
    }
}
