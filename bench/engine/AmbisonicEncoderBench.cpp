/*
 * Times the encoding of eight channels of fixed noise into a seventh-order ambisonic field at 48
 * kHz, and reports for blocks of 512 and of 64 samples the share of one core the encoder needs to
 * keep up with real time.
 */
#include "engine/AmbisonicEncoder.h"

#include "engine/AmbisonicChannelSets.h"

#include "RealTimeShare.h"

namespace
{
    constexpr double sampleRate = 48000.0;

    void encodeSeventhOrder (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);

        tessaline::AmbisonicEncoder encoder;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::discreteChannels (8));
        layout.outputBuses.add (tessaline::makeAmbisonicChannelSet (7));
        encoder.setBusesLayout (layout);
        encoder.prepareToPlay (sampleRate, blockSize);

        // The encoder works in place, so the 64-channel buffer carries the eight inputs in its
        // first channels going in and the encoded field coming out; cube keeps the untouched noise
        // for every refill.
        juce::AudioBuffer<float> cube (8, blockSize), buffer (64, blockSize);
        juce::Random random (1);
        juce::MidiBuffer midi;

        for (int channel = 0; channel < 8; ++channel)
            for (int i = 0; i < blockSize; ++i)
                cube.setSample (channel, i, random.nextFloat() - 0.5f);

        // Refilling the input is part of the measured time: it is a small share of the encoding.
        for (auto _ : state)
        {
            for (int channel = 0; channel < 8; ++channel)
                buffer.copyFrom (channel, 0, cube, channel, 0, blockSize);

            encoder.processBlock (buffer, midi);
            // Channel 63 is the last of the 64, so the whole encoded output counts as used.
            benchmark::DoNotOptimize (buffer.getReadPointer (63));
        }

        klvbench::reportRealTimeShare (state, blockSize, sampleRate);
    }
}

BENCHMARK (encodeSeventhOrder)->Arg (512)->Arg (64);
