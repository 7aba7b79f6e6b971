// Restores through the bare VST3 interfaces, from a host's thread that is not the plug-in's
// message thread, while the audio thread plays and automates every parameter.

#include "support/host/BareVst3Host.h"
#include "support/host/HostedState.h"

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
    auto changes = everyParameterAt (instance.getState(), random);
    ASSERT_TRUE (instance.process (input, output, blockSize, &changes));
    const auto saved = HostedState::ofComponentState (instance.getState());
    const auto state = saved.componentStateWith (withSettings (saved.block, true, true));

    ASSERT_TRUE (instance.setState (state));
    const auto expected = instance.getState();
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
            EXPECT_TRUE (instance.setState (state));

        stop = true;
        audio.join();
    }

    ASSERT_TRUE (instance.setState (state));
    EXPECT_EQ (instance.getState(), expected) << "the last restore is what the plug-in saves";
}
