#include "core/ApvtsManager.h"
#include "core/ChannelConfigs.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "plugin/PluginComposition.h"
#include "support/AllocationCounter.h"
#include "support/BusLayouts.h"
#include "support/LockCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

// A minute of audio through the whole plug-in on an audio thread of its own, every
// automatable parameter moved at random between blocks as a host delivers automation,
// while this (message) thread switches the channel configurations at random moments.

using namespace tessaline;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int busChannels = 16;
    constexpr int soakBlocks = (int) (60 * sampleRate) / blockSize;
    constexpr double fastestPace = 4.0;     // times real time: the updater's 50 ms ticks must keep up
    constexpr double shortestSwitchSeconds = 0.5, longestSwitchSeconds = 3.0;

    /** The locks that the framework itself takes in setValueNotifyingHost (its listener
        lock among them), measured on a parameter that none of the plug-in's code listens to. */
    size_t frameworkLocksPerAutomation (KelvaneAudioProcessor& processor)
    {
        auto* unwatched = processor.getApvtsManager().getParameter (ParameterIds::MasterGain());
        size_t locks = 0;

        std::thread ([&] { locks = klvtest::countLocks ([&] { unwatched->setValueNotifyingHost (0.3f); }); }).join();
        return locks;
    }

    /** What one audio thread saw in its blocks and in the automation it delivered. */
    struct AudioThreadRecord
    {
        size_t processAllocations = 0, processLocks = 0;
        size_t automationCalls = 0, automationAllocations = 0, mostLocksPerAutomation = 0;
        juce::int64 nonFinite = 0;
        int soundingBlocks = 0;
    };

    /** Plays a sine on every input channel through the processor block by block, at most
        fastestPace times faster than real time, moving every automatable parameter to a
        random value before each block. */
    class AutomatedAudioThread
    {
    public:
        AutomatedAudioThread (KelvaneAudioProcessor& processorToRun, unsigned int seed)
            : processor (processorToRun), random (seed)
        {
            for (auto* parameter : processor.getParameters())
                if (parameter->isAutomatable())
                    automatable.push_back (parameter);

            thread = std::thread ([this] { run(); });
        }

        ~AutomatedAudioThread()  { finish(); }

        AudioThreadRecord finish()
        {
            if (thread.joinable())
                thread.join();

            return record;
        }

        int getBlocksDone() const  { return blocksDone.load(); }
        bool isDone() const        { return getBlocksDone() >= soakBlocks; }
        size_t getNumAutomatable() const  { return automatable.size(); }

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (busChannels, blockSize);
            juce::MidiBuffer midi;
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            const auto start = std::chrono::steady_clock::now();
            const std::chrono::duration<double> blockTime (blockSize / sampleRate / fastestPace);

            for (int block = 0; block < soakBlocks; ++block)
            {
                fillInput (buffer, block);

                for (auto* parameter : automatable)
                    automate (*parameter, unit (random));

                {
                    const klvtest::ScopedAllocationCounter allocations;
                    const klvtest::ScopedLockCounter locks;
                    processor.processBlock (buffer, midi);
                    record.processAllocations += allocations.getCount();
                    record.processLocks += locks.getCount();
                }

                inspectOutput (buffer);
                blocksDone = block + 1;
                std::this_thread::sleep_until (start + (block + 1) * blockTime);
            }
        }

        void automate (juce::AudioProcessorParameter& parameter, float value)
        {
            const klvtest::ScopedAllocationCounter allocations;
            const klvtest::ScopedLockCounter locks;
            parameter.setValueNotifyingHost (value);

            ++record.automationCalls;
            record.automationAllocations += allocations.getCount();
            record.mostLocksPerAutomation = std::max (record.mostLocksPerAutomation, locks.getCount());
        }

        static void fillInput (juce::AudioBuffer<float>& buffer, int block)
        {
            // A different pitch per channel, quiet enough that sixteen of them never clip.
            for (int channel = 0; channel < busChannels; ++channel)
            {
                const auto step = juce::MathConstants<double>::twoPi * (110.0 + 55.0 * channel) / sampleRate;

                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.05f * (float) std::sin (step * ((double) block * blockSize + i)));
            }
        }

        void inspectOutput (const juce::AudioBuffer<float>& buffer)
        {
            auto sounding = false;

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const auto sample = buffer.getSample (channel, i);
                    record.nonFinite += std::isfinite (sample) ? 0 : 1;
                    sounding = sounding || sample != 0.0f;
                }
            }

            record.soundingBlocks += sounding ? 1 : 0;
        }

        KelvaneAudioProcessor& processor;
        std::mt19937 random;
        std::vector<juce::AudioProcessorParameter*> automatable;
        AudioThreadRecord record;
        std::atomic<int> blocksDone { 0 };
        std::thread thread;
    };

    /** Picks configurations at random, from every one of each side's list: a host may set
        any of them, also those wider than the buses. */
    class ConfigurationSwitcher
    {
    public:
        ConfigurationSwitcher (ApvtsManager& managerToDrive, unsigned int seed)
            : manager (managerToDrive), random (seed),
              inputs (listOf (false)), outputs (listOf (true))
        {
        }

        /** Switches when the audio has reached the next random moment; true when it did. */
        bool switchIfDue (int blocksDone)
        {
            if (blocksDone < nextSwitchBlock)
                return false;

            manager.setChannelConfig (false, pick (inputs));
            manager.setChannelConfig (true, pick (outputs));

            std::uniform_real_distribution<double> seconds (shortestSwitchSeconds, longestSwitchSeconds);
            nextSwitchBlock = blocksDone + (int) (seconds (random) * sampleRate / blockSize);
            return true;
        }

    private:
        static std::vector<ChannelConfigId> listOf (bool isOutput)
        {
            const auto list = getConfigList (isOutput);
            return { list.begin(), list.end() };
        }

        ChannelConfigId pick (const std::vector<ChannelConfigId>& list)
        {
            return list[std::uniform_int_distribution<size_t> (0, list.size() - 1) (random)];
        }

        ApvtsManager& manager;
        std::mt19937 random;
        std::vector<ChannelConfigId> inputs, outputs;
        int nextSwitchBlock = 0;
    };
}

TEST (LockCounter, countsTheLocksAndWaitsOfThisThreadOnly)
{
    std::mutex standardMutex;
    juce::CriticalSection criticalSection;
    juce::WaitableEvent event;

    struct Case { const char* what; std::function<void()> take; };
    const Case cases[] = {
        { "std::mutex",             [&] { const std::lock_guard<std::mutex> lock (standardMutex); } },
        { "juce::CriticalSection",  [&] { const juce::ScopedLock lock (criticalSection); } },
        { "a timed wait",           [&] { event.wait (1); } },
    };

    for (const auto& c : cases)
        EXPECT_GE (klvtest::countLocks (c.take), 1u) << c.what;

    const klvtest::ScopedLockCounter counter;
    std::thread ([&] { const std::lock_guard<std::mutex> lock (standardMutex); }).join();
    EXPECT_EQ (counter.getCount(), 0u) << "another thread's lock";
}

TEST (AutomationSoak, automationFromTheAudioThreadTakesOnlyTheFrameworksListenerLockAndAllocatesNothing)
{
    // Every parameter, each moved on a thread that is not the message thread, as host
    // automation arrives: the scene managers hear it there and must hand it on without
    // allocating or locking.
    KelvaneAudioProcessor processor { pluginComposition() };
    klvtest::runWaitingMessages();
    const auto frameworkLocks = frameworkLocksPerAutomation (processor);

    std::thread audio ([&]
    {
        for (auto* parameter : processor.getParameters())
        {
            for (const auto value : { 0.9f, 0.1f })
            {
                size_t allocations = 0, locks = 0;
                {
                    const klvtest::ScopedAllocationCounter allocationCounter;
                    const klvtest::ScopedLockCounter lockCounter;
                    parameter->setValueNotifyingHost (value);
                    allocations = allocationCounter.getCount();
                    locks = lockCounter.getCount();
                }

                EXPECT_EQ (allocations, 0u) << parameter->getName (64);
                EXPECT_EQ (locks, frameworkLocks) << parameter->getName (64);
            }
        }
    });
    audio.join();

    // The scene follows on the message thread.
    auto& manager = processor.getApvtsManager();
    const auto followed = [&] { return std::abs (manager.getRadius() - (float) manager.getPosition().length()) < 1.0e-4f; };

    EXPECT_TRUE (klvtest::pumpMessagesUntil (followed)) << manager.getRadius() << " for " << manager.getPosition().length();
}

TEST (AutomationSoak, aMinuteOfRandomAutomationAndConfigurationSwitchesStaysFiniteAllocationFreeAndLockFree)
{
    KelvaneAudioProcessor processor { pluginComposition() };
    const auto frameworkLocks = frameworkLocksPerAutomation (processor);
    ASSERT_TRUE (processor.setBusesLayout (klvtest::discreteLayout (busChannels, busChannels)));
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    int switches = 0;
    AudioThreadRecord record;
    size_t numAutomatable = 0;

    {
        ConfigurationSwitcher switcher (processor.getApvtsManager(), 20240611u);
        AutomatedAudioThread audio (processor, 7u);
        numAutomatable = audio.getNumAutomatable();

        while (! audio.isDone())
        {
            switches += switcher.switchIfDue (audio.getBlocksDone()) ? 1 : 0;
            klvtest::pumpMessages (5);
        }

        record = audio.finish();
    }

    processor.releaseResources();

    EXPECT_EQ (numAutomatable, 16u);
    EXPECT_GT (switches, 15);
    EXPECT_EQ (record.nonFinite, 0);
    EXPECT_EQ (record.processAllocations, 0u);
    EXPECT_EQ (record.processLocks, 0u);
    EXPECT_EQ (record.automationCalls, numAutomatable * (size_t) soakBlocks);
    EXPECT_EQ (record.automationAllocations, 0u);
    EXPECT_EQ (record.mostLocksPerAutomation, frameworkLocks);

    // The soak ran chains, not only the silence between them.
    EXPECT_GT (record.soundingBlocks, soakBlocks / 4);

    std::cout << "[ soak     ] " << switches << " switches, " << record.soundingBlocks << " of " << soakBlocks
              << " blocks sounding, " << record.automationCalls << " automation calls, at most "
              << record.mostLocksPerAutomation << " lock(s) per call, the framework's own " << frameworkLocks << std::endl;
}
