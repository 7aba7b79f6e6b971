// Drives the built bundle through the bare VST3 interfaces, as a host not built on the
// framework does, with buses of any width up to 64 channels (the framework's own host
// side cannot express most wide discrete layouts), and watches the heap while it
// processes: the whole process call, the framework's wrapper included, must not touch it.

#include "support/host/BareVst3Host.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

using namespace klvtest;

TEST (Vst3Process, theWholeProcessCallLeavesTheHeapAloneAtEveryBusWidth)
{
    constexpr int blockSize = 512;

    for (const auto width : { 1, 2, 24, 31, 32, 36, 49, 64 })
    {
        SCOPED_TRACE ("buses of " + std::to_string (width) + " channels");
        Vst3Instance instance (width, width, blockSize);
        ASSERT_TRUE (instance.ready) << dlerror();

        // Until the chain for the buses' preferred configuration has been built and sounds.
        ASSERT_TRUE (playUntilSettled (instance, width, width, blockSize));

        HostBus input (width, blockSize), output (width, blockSize);
        fillWithNoise (input, width);

        const auto heapCalls = plugInHeapCallsDuring ([&]
        {
            for (int i = 0; i < 64; ++i)
                instance.process (input, output, blockSize);
        });

        EXPECT_EQ (heapCalls.allocations, 0);
        EXPECT_EQ (heapCalls.releases, 0);

        EXPECT_TRUE (sounds (output));
        EXPECT_TRUE (std::all_of (output.samples.begin(), output.samples.end(), [] (float x) { return std::isfinite (x) && std::abs (x) <= 2.0f; }));
    }
}

TEST (Vst3Process, blocksLongerThanPreparedSoundAsTheSameSamplesInPreparedBlocks)
{
    constexpr int width = 8, prepared = 256, longBlock = 3 * prepared + 100;

    Vst3Instance sliced (width, width, prepared), reference (width, width, prepared);
    ASSERT_TRUE (sliced.ready && reference.ready);
    ASSERT_TRUE (playUntilSettled (sliced, width, width, prepared));
    ASSERT_TRUE (playUntilSettled (reference, width, width, prepared));

    HostBus input (width, longBlock), output (width, longBlock);
    fillWithNoise (input, 7);

    // The reference sees the same samples in blocks of the prepared size.
    HostBus part (width, prepared), partOutput (width, prepared);
    std::vector<float> expected ((size_t) (width * longBlock));

    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE (sliced.process (input, output, longBlock));

        for (int start = 0; start < longBlock; start += prepared)
        {
            const auto length = std::min (prepared, longBlock - start);

            for (int channel = 0; channel < width; ++channel)
                std::copy_n (input.pointers[(size_t) channel] + start, length, part.pointers[(size_t) channel]);

            ASSERT_TRUE (reference.process (part, partOutput, length));

            for (int channel = 0; channel < width; ++channel)
                std::copy_n (partOutput.pointers[(size_t) channel], length, expected.data() + channel * longBlock + start);
        }

        ASSERT_TRUE (sounds (output));

        for (int channel = 0; channel < width; ++channel)
            for (int i = 0; i < longBlock; ++i)
                ASSERT_NEAR (output.pointers[(size_t) channel][i], expected[(size_t) (channel * longBlock + i)], 1.0e-6f)
                    << "round " << round << ", channel " << channel << ", sample " << i;
    }
}
