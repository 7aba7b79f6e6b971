/*
 * Times the rotation of a seventh-order ambisonic field, 64 channels in and out, whose yaw and
 * pitch change on the fake state provider before every block, and reports the real-time core share
 * for blocks of 512 and 64 samples.
 */
#include "engine/AmbisonicSceneRotator.h"

#include "RealTimeShare.h"
#include "core/ParameterIds.h"
#include "engine/AmbisonicChannelSets.h"
#include "support/FakeStateProvider.h"

namespace
{
    constexpr double sampleRate = 48000.0;

    // Seventh order with the angles changing every block, so the matrix is rebuilt each time.
    void rotateSeventhOrder (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);

        klvtest::FakeStateProvider provider (49, 49);
        tessaline::AmbisonicSceneRotator rotator (&provider, 49, 49);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (tessaline::makeAmbisonicChannelSet (7));
        layout.outputBuses.add (tessaline::makeAmbisonicChannelSet (7));
        rotator.setBusesLayout (layout);
        rotator.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (64, blockSize);
        juce::Random random (1);
        juce::MidiBuffer midi;

        // The buffer is filled once and then rotated in place each iteration, so every block works
        // on the previous block's output rather than on fresh noise.
        for (int channel = 0; channel < 64; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);

        float yaw = 0.0f;

        for (auto _ : state)
        {
            // Yaw climbs by 0.01 per block and, once past 3.0, jumps to -3.0; pitch follows at
            // half of it, so no two consecutive blocks share the same angles.
            yaw = yaw > 3.0f ? -3.0f : yaw + 0.01f;
            provider.set (tessaline::ParameterIds::Panner3D_YAW(), yaw);
            provider.set (tessaline::ParameterIds::Panner3D_PITCH(), yaw * 0.5f);
            rotator.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (63));
        }

        klvbench::reportRealTimeShare (state, blockSize, sampleRate);
    }
}

BENCHMARK (rotateSeventhOrder)->Arg (512)->Arg (64);
