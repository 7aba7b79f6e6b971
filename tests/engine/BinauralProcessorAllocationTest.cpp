/*
 * Counts heap allocations made by the binaural renderer's processBlock, at two block sizes. It
 * counts first over 4 blocks while its responses are still loading, then over 200 blocks once
 * waitForResponses has seen it ready.
 */
#include "BinauralRendering.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{

using tessaline::BinauralProcessor;

int allocationsPerBlock (BinauralProcessor& renderer, int blockSize, int blocks)
{
    auto block = klvtest::makeCubeNoise (blockSize);
    juce::MidiBuffer midi;
    // The counter covers only the processing loop, so building the noise block and the MIDI buffer
    // is not counted.
    const klvtest::ScopedAllocationCounter counter;

    for (int i = 0; i < blocks; ++i)
        renderer.processBlock (block, midi);

    return counter.getCount();
}

TEST (BinauralProcessorAllocations, NoneWhileWaitingForResponsesNorWhileRendering)
{
    for (const auto blockSize : { 64, 512 })
    {
        SCOPED_TRACE (blockSize);
        BinauralProcessor renderer;
        renderer.prepareToPlay (48000.0, blockSize);

        EXPECT_EQ (allocationsPerBlock (renderer, blockSize, 4), 0);
        klvtest::waitForResponses (renderer, blockSize);
        EXPECT_EQ (allocationsPerBlock (renderer, blockSize, 200), 0);
    }
}

} // namespace
