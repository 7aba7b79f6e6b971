// The plug-in as Linux hosts and Unity run it: the framework's message loop turns on a
// thread of the plug-in's own, while the host builds the processor and changes its
// parameters from threads of its own, and an audio thread plays and automates. Later the
// host may make one of its own threads the message thread (as when it attaches its run
// loop). The scene must follow every change, updated on one thread at a time: run under
// the thread sanitizer (tools/run-tsan.sh), any second writer is reported.

#include "core/ApvtsManager.h"
#include "core/ChannelConfigs.h"
#include "plugin/OwnMessageLoop.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "plugin/PluginComposition.h"
#include "support/BusLayouts.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <random>
#include <thread>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    constexpr int blockSize = 256;
    constexpr int stormSteps = 3000;

    /** Plays blocks on a thread of its own until it is destroyed, moving "Panner3D_Y" as
        automation before each block, as hosts deliver it. */
    class AudioThread
    {
    public:
        explicit AudioThread (KelvaneAudioProcessor& processorToPlay)
            : processor (processorToPlay), thread ([this] { run(); }) {}

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

    private:
        void run()
        {
            juce::AudioBuffer<float> block (processor.getTotalNumInputChannels(), blockSize);
            juce::MidiBuffer midi;
            auto* y = processor.getApvtsManager().getParameter (Panner3D_Y());

            for (int i = 0; ! stop; ++i)
            {
                y->setValueNotifyingHost ((float) (i % 7) / 6.0f);
                block.clear();
                processor.processBlock (block, midi);
                std::this_thread::yield();
            }
        }

        KelvaneAudioProcessor& processor;
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    /** Runs a function on the message thread, wherever that is, and waits for it. */
    template <typename Result>
    Result onMessageThread (std::function<Result()> function)
    {
        std::optional<Result> result;
        std::function<void()> call = [&] { result = function(); };
        juce::MessageManager::getInstance()->callFunctionOnMessageThread ([] (void* c) -> void*
        {
            (*static_cast<std::function<void()>*> (c))();
            return nullptr;
        }, &call);
        return *result;
    }

    /** Whether every part of the scene follows the current parameters (message thread only):
        the sources sit where the group puts them, unrotated here, the spherical view matches
        the position, and every source's gain is the attenuation at its place. */
    bool sceneFollowsTheParameters (ApvtsManager& manager)
    {
        PositionList positions;
        manager.getPositionsLocked (positions);
        const auto speakers = getSpeakerPositions (manager.getChannelConfig (false));

        if (positions.size() != speakers.size())
            return false;

        const auto centre = manager.getPosition();

        for (size_t i = 0; i < positions.size(); ++i)
        {
            const auto expected = speakers[i] + centre;
            const auto clamped = juce::Vector3D<double> (juce::jlimit (-3.0, 3.0, expected.x), juce::jlimit (-3.0, 3.0, expected.y),
                                                         juce::jlimit (-3.0, 3.0, expected.z));

            if ((positions[i] - clamped).length() > 1.0e-6)
                return false;

            if (manager.getAttenuationSlots()[i].gain.load() != manager.getGainAttenuation (positions[i]))
                return false;
        }

        return std::abs (manager.getRadius() - (float) centre.length()) < 1.0e-4f;
    }

    /** Waits, bounded, until the scene has followed the last changes. */
    bool waitForTheScene (KelvaneAudioProcessor& processor, const std::function<void()>& letTheMessageThreadRun)
    {
        auto& manager = processor.getApvtsManager();
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) klvtest::patienceMilliseconds;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            if (onMessageThread<bool> ([&] { return sceneFollowsTheParameters (manager); }))
                return true;

            letTheMessageThreadRun();
        }

        return false;
    }

    /** Moves the group and the distance attenuation from this thread, at random, as the
        failing hosts did; a yaw turn now and then, always turned back. */
    void storm (KelvaneAudioProcessor& processor, unsigned int seed, const std::function<void()>& betweenSteps)
    {
        auto& manager = processor.getApvtsManager();
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        const juce::String ids[] { Panner3D_X(), DistanceGainAttEnd(), DistanceEqGainAttEnd(), Panner3D_YAW() };

        for (int step = 0; step < stormSteps; ++step)
        {
            const auto& id = ids[step % 4];
            manager.setValueNotifyingHost (id, id == Panner3D_YAW() ? 0.5f + 0.1f * (unit (random) - 0.5f) : unit (random));

            if (step % 4 == 3)
                manager.setValueNotifyingHost (Panner3D_YAW(), 0.5f);

            betweenSteps();
        }
    }

    /** This thread is the host's; the framework's loop runs on a thread of its own until the
        test gives it back. */
    struct HostThreads : public ::testing::Test
    {
        ~HostThreads() override
        {
            loop.reset();
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            klvtest::pumpMessages (1);
        }

        std::optional<OwnMessageLoop> loop { std::in_place };
    };
}

TEST_F (HostThreads, changesFromTheHostsThreadsReachTheSceneOnWhicheverThreadIsTheMessageThread)
{
    ASSERT_FALSE (juce::MessageManager::existsAndIsCurrentThread());

    KelvaneAudioProcessor processor { pluginComposition() };
    auto& manager = processor.getApvtsManager();
    ASSERT_TRUE (processor.setBusesLayout (klvtest::discreteLayout (24, 2)));
    manager.setChannelConfig (false, getConfigIdFromName ("22.2ch", false));
    manager.setChannelConfig (true, getConfigIdFromName ("Stereo", true));
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    {
        const AudioThread audio (processor);
        storm (processor, 1u, [] {});
    }

    EXPECT_TRUE (waitForTheScene (processor, [] { juce::Thread::sleep (5); }))
        << "the scene never followed the changes made on the host's thread";

    // The host attaches its run loop: this thread becomes the message thread.
    loop.reset();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    {
        const AudioThread audio (processor);
        storm (processor, 2u, [] { while (juce::dispatchNextMessageOnSystemQueue (true)) {} });
    }

    EXPECT_TRUE (waitForTheScene (processor, [] { klvtest::pumpMessages (5); }))
        << "the scene never followed the changes made on the message thread";

    processor.releaseResources();
}
