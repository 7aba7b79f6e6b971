/*
 * Times the 3-D panner mixing 24 discrete input channels down to 8 output channels while the fake
 * state provider gets new positions before every block, and reports the real-time core share for
 * blocks of 512 and 64 samples.
 */
#include "engine/Panner3D.h"

#include "RealTimeShare.h"
#include "support/FakeStateProvider.h"

namespace
{
    constexpr double sampleRate = 48000.0;

    // 24 sources ("22.2ch") moving every block, with their shelves active.
    void panTwentyFourMovingSources (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);

        klvtest::FakeStateProvider provider (39, 22);
        tessaline::Panner3D panner (&provider);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::discreteChannels (24));
        layout.outputBuses.add (juce::AudioChannelSet::discreteChannels (8));
        panner.setBusesLayout (layout);
        panner.prepareToPlay (sampleRate, blockSize);

        // All 24 slots get the same shelf values before the first block, so no source is left
        // without one during the timed loop.
        for (int i = 0; i < 24; ++i)
            provider.slot (i).shelf.publish ({ 0.8f, 0.1f, 0.05f, -0.2f, 0.05f });

        juce::AudioBuffer<float> input (24, blockSize), buffer (24, blockSize);
        juce::Random random (1);
        juce::MidiBuffer midi;

        for (int channel = 0; channel < 24; ++channel)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (channel, i, random.nextFloat() - 0.5f);

        tessaline::PositionList positions (24);
        double angle = 0.0;

        for (auto _ : state)
        {
            angle += 0.01;
            // Source i sits on a circle of radius 2 at height 0.5, i radians ahead of the running
            // angle; at angle 0.01 source 0 is at about (0.02, 2.0, 0.5), and each block turns
            // them all by 0.01 radians.
            for (size_t i = 0; i < positions.size(); ++i)
                positions[i] = { 2.0 * std::sin (angle + (double) i), 2.0 * std::cos (angle + (double) i), 0.5 };

            provider.setPositions (positions);
            // The panner processes in place, so the buffer is restored from input each block; its
            // 24 channels hold the 24 inputs going in and the 8 outputs coming out.
            buffer.makeCopyOf (input, true);
            panner.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (7));
        }

        klvbench::reportRealTimeShare (state, blockSize, sampleRate);
    }
}

BENCHMARK (panTwentyFourMovingSources)->Arg (512)->Arg (64);
