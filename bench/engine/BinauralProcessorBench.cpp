/*
 * Times the binaural renderer on fixed noise, once it reports ready to sound, and reports the
 * real-time core share for blocks of 512 and 64 samples in microseconds.
 */
#include "engine/BinauralProcessor.h"

#include "RealTimeShare.h"

namespace
{

constexpr double sampleRate = 48000.0;

// Feeds cleared blocks, with a one-millisecond sleep between them, until the renderer reports
// ready, so the timed loop measures only blocks rendered once it can sound; there is no time
// limit, and it returns only when that report comes.
void waitForResponses (tessaline::BinauralProcessor& renderer, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    while (! renderer.isReadyToSound())
    {
        block.clear();
        renderer.processBlock (block, midi);
        juce::Thread::sleep (1);
    }
}

/** The renderer on eight channels of noise; "core%" is the share of one core that it
    takes to keep up with real time. */
void binauralRenderer (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    tessaline::BinauralProcessor renderer;
    renderer.prepareToPlay (sampleRate, blockSize);

    // block starts as a copy of input, with numCorners channels of blockSize samples; it is the
    // scratch buffer each iteration overwrites, while input keeps the noise.
    juce::AudioBuffer<float> input (tessaline::BinauralProcessor::numCorners, blockSize), block (input);
    waitForResponses (renderer, block);

    juce::Random random (1);
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        renderer.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    klvbench::reportRealTimeShare (state, blockSize, sampleRate);
}

BENCHMARK (binauralRenderer)->Arg (512)->Arg (64)->Unit (benchmark::kMicrosecond);

} // namespace
