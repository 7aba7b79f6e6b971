// The configurations too wide for the framework's own VST3 host side (25 channels and
// more), each paired with every configuration of the other side, on buses of their widths
// through the bare VST3 interfaces: once the chain has faded in, its output is finite and
// within the clip, and the process call leaves the heap alone.

#include "support/host/BareVst3Host.h"
#include "support/MessagePump.h"

#include "core/ChannelConfigs.h"
#include "core/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace klvtest;

namespace
{
    constexpr int blockSize = 512;
    constexpr int wideBus = 25;

    double choiceValue (tessaline::ChannelConfigId id, bool isOutput)
    {
        const auto numChoices = (int) tessaline::getConfigList (isOutput).size();
        return tessaline::getConfigChoiceIndex (id, isOutput) / (double) (numChoices - 1);
    }

    /** The wide configuration and whether it is on the output side. */
    struct WideSide
    {
        tessaline::ChannelConfigId id;
        bool isOutput;
    };

    std::vector<WideSide> wideSides()
    {
        std::vector<WideSide> sides;

        for (const auto isOutput : { false, true })
            for (const auto id : tessaline::getConfigList (isOutput))
                if (tessaline::getNumChannels (id) >= wideBus)
                    sides.push_back ({ id, isOutput });

        return sides;
    }

    class WideBusSweep : public ::testing::TestWithParam<WideSide> {};
}

TEST_P (WideBusSweep, everyPairRendersFiniteWithinTheClipWithoutTouchingTheHeap)
{
    const auto wide = GetParam();
    for (const auto other : tessaline::getConfigList (! wide.isOutput))
    {
        const auto input = wide.isOutput ? other : wide.id, output = wide.isOutput ? wide.id : other;

        // A pair wide on both sides is swept once, from its input's side.
        if (wide.isOutput && tessaline::getNumChannels (input) >= wideBus)
            continue;

        const auto inputs = tessaline::getNumChannels (input), outputs = tessaline::getNumChannels (output);
        SCOPED_TRACE (tessaline::getConfigName (input) + " to " + tessaline::getConfigName (output));

        Vst3Instance instance (inputs, outputs, blockSize);
        ASSERT_TRUE (instance.ready);

        ParameterChanges configuration;
        configuration.add (vst3ParameterId (tessaline::ParameterIds::InputChannelConfig()), choiceValue (input, false));
        configuration.add (vst3ParameterId (tessaline::ParameterIds::OutputChannelConfig()), choiceValue (output, true));

        HostBus noise (inputs, blockSize), out (outputs, blockSize);
        fillWithNoise (noise, input * 100 + output);
        ASSERT_TRUE (instance.process (noise, out, blockSize, &configuration));

        // A chain the plug-in built for its first configurations before this block is faded
        // out from its very first block, from 48 dB down, and dropped: it sounds for one block
        // at most. Eight sounding blocks in a row are this pair's chain.
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) patienceMilliseconds;
        int soundingBlocks = 0;

        while (soundingBlocks < 8)
        {
            ASSERT_LT (juce::Time::getMillisecondCounter(), deadline) << "the chain never sounded";
            ASSERT_TRUE (instance.process (noise, out, blockSize));
            soundingBlocks = sounds (out) ? soundingBlocks + 1 : 0;
            juce::Thread::sleep (2);
        }

        const auto heapCalls = plugInHeapCallsDuring ([&]
        {
            for (int i = 0; i < 8; ++i)
                instance.process (noise, out, blockSize);
        });

        EXPECT_TRUE (std::all_of (out.samples.begin(), out.samples.end(), [] (float x) { return std::isfinite (x) && std::abs (x) <= 2.0f; }));
        EXPECT_EQ (heapCalls.allocations, 0);
        EXPECT_EQ (heapCalls.releases, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (WideConfigurations, WideBusSweep, ::testing::ValuesIn (wideSides()),
                          [] (const auto& info)
                          {
                              return (info.param.isOutput ? "output" : "input") + std::to_string (info.param.id);
                          });
