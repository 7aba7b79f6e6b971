/*
 * Drives the main engine from a separate thread, as a host would, while the test thread changes
 * configurations and pumps the message loop that lets the updater build chains. AudioThread
 * renders a continuous sine and keeps every block's first channel and allocation count. The tests
 * then check for clicks, non-finite samples and allocations, and for the fade-out, silence and
 * fade-in around a switch. They also check that no chain is deleted while a block runs in it, and
 * that a seventh-order chain allocates in no block, whatever the block's length.
 */
#include "support/AllocationCounter.h"
#include "support/FakeStateProvider.h"
#include "PassThroughFactory.h"

#include "engine/GraphFactory.h"
#include "engine/MainProcessorGraph.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace tessaline;

namespace
{
    constexpr int blockSize = 512;
    // Caps every wait below, so an engine that stops making progress ends the test instead of
    // hanging it.
    constexpr int maxBlocks = 12000;
    // The peak checks scale by this amplitude, and the step limit below is about twice the sine's
    // largest step, so only a jump such as a click exceeds it.
    constexpr float amplitude = 0.5f;
    // A 220 Hz sine of this amplitude moves by at most 0.0144 from one sample to the next.
    constexpr float largestSmoothStep = 0.03f;

    /** Renders a sine through the engine on its own thread, as a host's audio thread would,
        and keeps the first channel, the allocations and the finiteness of every block. */
    class AudioThread
    {
    public:
        explicit AudioThread (MainProcessorGraph& engineToRun) : engine (engineToRun)
        {
            // Both vectors are sized before the thread starts, so run only ever writes into them.
            output.resize ((size_t) maxBlocks * blockSize);
            allocations.resize (maxBlocks);
            thread = std::thread ([this] { run(); });
        }

        ~AudioThread() { stop(); }

        void stop()
        {
            // The loop ends after its current block; the destructor calls this so the thread never
            // outlives the engine it renders.
            stopping = true;

            if (thread.joinable())
                thread.join();
        }

        int getNumBlocks() const { return blocks.load(); }

        /** Without pumping, the updater cannot run meanwhile. */
        void waitForBlocks (int count, bool pump = true)
        {
            // Also stops at maxBlocks, since the thread renders no more blocks after that.
            while (blocks.load() < count && blocks.load() < maxBlocks)
            {
                if (pump)
                    klvtest::pumpMessages (5);
                else
                    juce::Thread::sleep (1);
            }
        }

        float getPeak (int block) const
        {
            const auto begin = output.begin() + (ptrdiff_t) block * blockSize;
            return std::abs (*std::max_element (begin, begin + blockSize, [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        }

        float getLargestStep() const
        {
            float largest = 0.0f;

            // output is contiguous, so steps across block boundaries are checked as well.
            for (size_t i = 1; i < (size_t) blocks.load() * blockSize; ++i)
                largest = std::max (largest, std::abs (output[i] - output[i - 1]));

            return largest;
        }

        long getMostAllocationsInABlock() const
        {
            return *std::max_element (allocations.begin(), allocations.begin() + blocks.load());
        }

        // Written by the audio thread and read only once stop has joined it.
        bool allFinite = true;

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            // The phase carries on across blocks, so the sine itself has no seam between them.
            double phase = 0.0;
            const auto phaseStep = juce::MathConstants<double>::twoPi * 220.0 / 48000.0;

            for (int block = 0; block < maxBlocks && ! stopping; ++block)
            {
                for (int i = 0; i < blockSize; ++i, phase += phaseStep)
                    for (int channel = 0; channel < 2; ++channel)
                        buffer.setSample (channel, i, amplitude * (float) std::sin (phase));

                {
                    // Counts only the allocations made inside the engine's processBlock, not the
                    // test's own bookkeeping.
                    klvtest::ScopedAllocationCounter count;
                    engine.processBlock (buffer, midi);
                    allocations[(size_t) block] = count.getCount();
                }

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        allFinite = allFinite && std::isfinite (buffer.getSample (channel, i));

                // The block is stored before blocks is raised, so a reader that sees blocks = n
                // can read blocks 0 to n - 1.
                std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize, output.begin() + (ptrdiff_t) block * blockSize);
                blocks = block + 1;
                juce::Thread::sleep (2);
            }
        }

        MainProcessorGraph& engine;
        std::vector<float> output;
        std::vector<long> allocations;
        std::atomic<int> blocks { 0 };
        std::atomic<bool> stopping { false };
        std::thread thread;
    };

    // Converts decibels to linear gain: gainOf (-40.96) is about 0.00895, so with amplitude 0.5
    // the last block before the silence must peak below about 0.0045.
    float gainOf (double decibels) { return (float) std::pow (10.0, decibels / 20.0); }
}

TEST (GraphSwitchingTest, OutputSwitchWhileRenderingFadesOutFallsSilentAndFadesInWithoutClicksOrAllocations)
{
    klvtest::FakeStateProvider provider { 3, 22 };
    auto passThrough = std::make_unique<klvtest::PassThroughFactory>();
    // A raw pointer is kept so that builds can be read after the engine takes ownership of the
    // factory.
    auto* factory = passThrough.get();
    MainProcessorGraph engine { &provider, std::move (passThrough) };
    engine.enableAllBuses();
    engine.prepareToPlay (48000.0, blockSize);

    AudioThread audio { engine };

    // The first chain fades in after it is built, and the switch starts only once that chain
    // plays.
    while (engine.getFadeState() != FadeState::Playing && audio.getNumBlocks() < maxBlocks)
        klvtest::pumpMessages (5);

    audio.waitForBlocks (audio.getNumBlocks() + 5);
    const auto switchBlock = audio.getNumBlocks();
    provider.setOutputConfig (11);

    // Hold the updater back for a few blocks after the drop, so the silence between the chains is seen.
    while (! engine.getPendingConfig().has_value() && audio.getNumBlocks() < maxBlocks)
        juce::Thread::sleep (1);

    // The engine asks for a chain only while it runs none, and without the message loop the
    // updater cannot answer, so these blocks fall between the chains.
    audio.waitForBlocks (audio.getNumBlocks() + 3, false);

    // The second build is the chain for the new output.
    while (factory->builds.size() < 2 && audio.getNumBlocks() < maxBlocks)
        klvtest::pumpMessages (5);

    audio.waitForBlocks (audio.getNumBlocks() + 20);
    audio.stop();

    ASSERT_EQ (factory->builds.size(), 2u);
    EXPECT_TRUE (audio.allFinite);
    EXPECT_EQ (audio.getMostAllocationsInABlock(), 0);
    EXPECT_LT (audio.getLargestStep(), largestSmoothStep);

    int firstSilent = switchBlock;
    // Scans from the switch for the first block whose peak is exactly zero, then for the first
    // block that sounds again.
    while (firstSilent < audio.getNumBlocks() && audio.getPeak (firstSilent) > 0.0f)
        ++firstSilent;

    int firstSounding = firstSilent;
    while (firstSounding < audio.getNumBlocks() && audio.getPeak (firstSounding) == 0.0f)
        ++firstSounding;

    ASSERT_LT (firstSounding, audio.getNumBlocks());
    EXPECT_LE (firstSilent - switchBlock, 7) << "the fade-out takes five blocks";
    EXPECT_GT (firstSounding, firstSilent) << "a short silence while the next chain is built";
    // The last fading block and the first block of the new chain must both be near silence, so
    // neither edge of the gap clicks.
    EXPECT_LE (audio.getPeak (firstSilent - 1), amplitude * gainOf (-40.96));
    EXPECT_LE (audio.getPeak (firstSounding), amplitude * gainOf (-37.76));
    // Twenty blocks after the second build, the new chain plays at over 99 percent of the input's
    // amplitude.
    EXPECT_GT (audio.getPeak (audio.getNumBlocks() - 1), 0.99f * amplitude);
}

namespace
{
    /** Runs inside every chain and notes any block that reaches it while it is being deleted. */
    struct LifeProbe : public ProcessorBase
    {
        LifeProbe (std::atomic<int>& runsToCount, std::atomic<int>& lateRunsToCount)
            : runs (runsToCount), lateRuns (lateRunsToCount) {}

        ~LifeProbe() override
        {
            // dying is set before the sleep, so a block that enters processBlock during these 3 ms
            // of deletion is counted as late.
            dying = true;
            juce::Thread::sleep (3);
        }

        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override
        {
            ++runs;

            if (dying)
                ++lateRuns;
        }

        using ProcessorBase::processBlock;

        std::atomic<int>& runs;
        std::atomic<int>& lateRuns;
        std::atomic<bool> dying { false };
    };

    struct ProbedFactory : public IGraphFactory
    {
        std::unique_ptr<ProcessingGraph> createGraph (IProcessorStateProvider* provider, ChannelConfigPair configs,
                                                      double sampleRate, int size) override
        {
            auto chain = factory->createGraph (provider, configs, sampleRate, size);
            const auto gainLayout = chain->gainProcessor->getBusesLayout();
            // The probe goes after the gain stage with the gain's layout, so it runs in every
            // block, and deleting any chain also deletes its probe.
            chain->chain.addStage (std::make_unique<LifeProbe> (runs, lateRuns), gainLayout.getMainInputChannelSet(),
                                   gainLayout.getMainOutputChannelSet());
            ++builds;
            // lastBuilt lets the test wait until a particular pair has been built.
            lastBuilt = configs;
            return chain;
        }

        std::unique_ptr<IGraphFactory> factory = GraphFactory::create();
        std::atomic<int> runs { 0 }, lateRuns { 0 };
        int builds = 0;
        ChannelConfigPair lastBuilt;
    };
}

TEST (GraphSwitchingTest, ChainsSwitchedWhileBlocksRunAreNeverDeletedUnderTheAudioThread)
{
    const std::vector<ChannelConfigPair> pairs { { 3, 22 }, { 3, 11 }, { 3, 4 }, { 3, 45 }, { 43, 11 },
                                                 { 41, 4 }, { 26, 19 }, { 45, 45 }, { 2, 1 } };
    klvtest::FakeStateProvider provider { 3, 22 };
    auto probed = std::make_unique<ProbedFactory>();
    auto* factory = probed.get();
    MainProcessorGraph engine { &provider, std::move (probed) };
    engine.enableAllBuses();
    engine.prepareToPlay (48000.0, blockSize);

    AudioThread audio { engine };

    // Every third switch waits until its chain plays; the others come while a chain fades or
    // is being built.
    for (int round = 0; round < 60 && audio.getNumBlocks() < maxBlocks; ++round)
    {
        // The nine pairs are all distinct and cycle in order, so every round changes the
        // configuration.
        const auto pair = pairs[(size_t) round % pairs.size()];
        provider.setChannelConfigs (pair.input, pair.output);

        if (round % 3 == 0)
            ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return factory->lastBuilt == pair && engine.getFadeState() == FadeState::Playing; }))
                << "the chain of round " << round << " never played";
        else
            klvtest::pumpMessages (35);
    }

    audio.stop();

    // Twenty of the rounds wait for their chain to play, so at least that many builds are
    // expected.
    EXPECT_GE (factory->builds, 20);
    EXPECT_GT (factory->runs.load(), 0);
    // No block reached a probe after its chain's deletion had begun.
    EXPECT_EQ (factory->lateRuns.load(), 0);
    EXPECT_TRUE (audio.allFinite);
    EXPECT_EQ (audio.getMostAllocationsInABlock(), 0);
}

TEST (GraphSwitchingTest, SeventhOrderChainThroughTheEngineAllocatesInNoBlockOfAnyLength)
{
    klvtest::FakeStateProvider provider { 49, 39 };
    MainProcessorGraph engine { &provider };
    engine.enableAllBuses();
    engine.prepareToPlay (48000.0, blockSize);

    // Pumps until the engine no longer asks for a chain, which means it now runs one.
    while (engine.getPendingConfig().has_value())
        klvtest::pumpMessages (5);

    juce::AudioBuffer<float> buffer (64, 4096);
    juce::MidiBuffer midi;

    // Fades in, plays and then fades out on a configuration change, with the host's lengths varying.
    for (const auto length : { 512, 1, 64, 4096, 512, 300, 4096, 1, 512, 512 })
    {
        // The last argument keeps the 4096-sample allocation, so shrinking and growing within it
        // never reallocates and any allocation counted is the engine's.
        buffer.setSize (64, length, false, false, true);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);

        // Changing the output while the chain plays starts the fade-out; no messages are pumped in
        // this loop, so the next chain is never built.
        if (engine.getFadeState() == FadeState::Playing)
            provider.setOutputConfig (26);

        const auto counts = klvtest::countAllocations ([&] { engine.processBlock (buffer, midi); });
        // Compared with a default AllocationCount for every length, including 1 and 4096, which is
        // above the prepared 512.
        EXPECT_EQ (counts, klvtest::AllocationCount {}) << length;
    }

    EXPECT_EQ (engine.getPendingConfig(), (ChannelConfigPair { 49, 26 })) << "the fade-out must have run to its end";
}
