// Restores through the bare VST3 interfaces, from a host's thread that is not the plug-in's
// message thread, while the audio thread plays and automates every parameter.

#include "BareVst3Host.h"
#include "HostedState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace klvtest;
using namespace Steinberg;

namespace
{
    constexpr int width = 2, blockSize = 256;

    /** One change of every parameter that the state holds, to the value random gives it. */
    ParameterChanges everyParameterAt (const juce::MemoryBlock& state, juce::Random& random)
    {
        ParameterChanges changes;

        for (const auto& entry : savedParameterValues (HostedState::ofComponentState (state).block))
            changes.add (vst3ParameterId (entry.first), random.nextDouble());

        return changes;
    }
}

TEST (Vst3Restore, aRestoreRacingAParameterStormLosesNothing)
{
    Vst3Instance instance (width, width, blockSize);
    ASSERT_TRUE (instance.ready);

    HostBus input (width, blockSize), output (width, blockSize);
    fillWithNoise (input, 11);
    juce::Random random (31);

    // A state whose values and editor settings all differ from the defaults.
    auto changes = everyParameterAt (componentState (instance), random);
    ASSERT_TRUE (instance.process (input, output, blockSize, &changes));
    const auto saved = HostedState::ofComponentState (componentState (instance));
    const auto state = saved.componentStateWith (withSettings (saved.block, true, true));

    ASSERT_TRUE (restore (instance, state));
    const auto expected = componentState (instance);
    ASSERT_EQ (savedSetting (HostedState::ofComponentState (expected).block, "isDark"), "1");

    {
        std::atomic<bool> stop { false };
        std::thread audio ([&]
        {
            juce::Random automation (47);

            while (! stop)
            {
                auto storm = everyParameterAt (state, automation);
                instance.process (input, output, blockSize, &storm);
            }
        });

        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE (restore (instance, state));

        stop = true;
        audio.join();
    }

    ASSERT_TRUE (restore (instance, state));
    EXPECT_EQ (componentState (instance), expected) << "the last restore is what the plug-in saves";
}
