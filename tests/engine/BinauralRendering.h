/*
 * Shared helpers for the binaural tests. makeCubeNoise fills eight channels with uniform noise in
 * -1 to 1 from a seeded generator, so equal seeds give equal buffers. waitForResponses processes
 * cleared blocks until the renderer reports it is ready, and fails the test once
 * patienceMilliseconds have passed.
 */
#pragma once

#include "engine/BinauralProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace klvtest
{

/** Eight cube channels of white noise. */
inline juce::AudioBuffer<float> makeCubeNoise (int numSamples, juce::int64 seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> noise (tessaline::BinauralProcessor::numCorners, numSamples);
    for (int channel = 0; channel < noise.getNumChannels(); ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);
    return noise;
}

/** Feeds silent blocks, as a new chain does, until the renderer runs its responses. */
inline void waitForResponses (tessaline::BinauralProcessor& renderer, int blockSize)
{
    juce::AudioBuffer<float> block (tessaline::BinauralProcessor::numCorners, blockSize);
    juce::MidiBuffer midi;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) patienceMilliseconds;

    while (! renderer.isReadyToSound() && juce::Time::getMillisecondCounter() < deadline)
    {
        // Cleared on every pass because processBlock writes the ears into channels 0 and 1.
        block.clear();
        renderer.processBlock (block, midi);
        juce::Thread::sleep (1);
    }

    // An ASSERT in a void helper returns only from the helper; the calling test goes on running.
    ASSERT_TRUE (renderer.isReadyToSound());
}

} // namespace klvtest
