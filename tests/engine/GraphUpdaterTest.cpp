/*
 * Tests the updater that builds chains for a client, using a fake client that wants a chain only
 * while it has none. The factory's chains each hold a probe that counts the chains alive.
 * timerCallback is called directly to check three things: the updater builds only for a pending
 * configuration, it passes on the client's provider, rate and block size, and it deletes a dropped
 * chain before building the next. Message pumping checks that the updater polls on its own. A last
 * test covers the ramp in GainProcessor.
 */
#include "support/FakeStateProvider.h"

#include "engine/GainProcessor.h"
#include "engine/GraphUpdater.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    /** A client that, like the main graph, asks for a chain only while it runs none. */
    struct FakeClient : public IGraphClient
    {
        std::optional<ChannelConfigPair> getPendingConfig() override
        {
            // Returns the pending pair only while no chain is active, so once a chain is handed
            // over the updater sees nothing to build.
            return active == nullptr ? pending : std::nullopt;
        }

        // Records every chain handed over, repeats included, so tests can count them.
        void setGraph (ProcessingGraph* graph) override               { active = graph; received.push_back (graph); }
        void getRateAndBlockSize (double& rate, int& size) override   { rate = sampleRate; size = blockSize; }
        IProcessorStateProvider* getStateProvider() override          { return &provider; }

        klvtest::FakeStateProvider provider { 3, 22 };
        std::optional<ChannelConfigPair> pending;
        ProcessingGraph* active = nullptr;
        std::vector<ProcessingGraph*> received;
        double sampleRate = 44100.0;
        int blockSize = 256;
    };

    /** Lives inside a chain so that the factory can see how many chains exist. */
    struct ChainProbe : public ProcessorBase
    {
        // Counts up on construction and down on destruction, so liveChains equals the number of
        // chains alive.
        explicit ChainProbe (int& counter) : liveChains (counter)   { ++liveChains; }
        ~ChainProbe() override                                      { --liveChains; }
        int& liveChains;
    };

    struct ProbingFactory : public IGraphFactory
    {
        explicit ProbingFactory (int& liveChainCount) : liveChains (liveChainCount) {}

        std::unique_ptr<ProcessingGraph> createGraph (IProcessorStateProvider* provider, ChannelConfigPair configs,
                                                      double sampleRate, int blockSize) override
        {
            // chainsAlive is taken before this call builds, so a value of 0 means the previous
            // chain was already deleted.
            calls.push_back ({ provider, configs, sampleRate, blockSize, liveChains });
            auto chain = std::make_unique<ProcessingGraph>();
            chain->configs = configs;
            // The layouts are empty because the probe only needs to live inside the chain.
            chain->chain.addStage (std::make_unique<ChainProbe> (liveChains), {}, {});
            return chain;
        }

        struct Call
        {
            IProcessorStateProvider* provider;
            ChannelConfigPair configs;
            double sampleRate;
            int blockSize;
            int chainsAlive;
        };

        std::vector<Call> calls;
        int& liveChains;
    };

    struct GraphUpdaterTest : public ::testing::Test
    {
        GraphUpdaterTest()
        {
            auto probing = std::make_unique<ProbingFactory> (liveChains);
            factory = probing.get();
            updater = std::make_unique<GraphUpdater> (&client, std::move (probing));
        }

        FakeClient client;
        // Declared before updater, which is destroyed first; the chain it deletes then decrements
        // a counter that still exists.
        int liveChains = 0;
        ProbingFactory* factory = nullptr;
        std::unique_ptr<GraphUpdater> updater;
    };
}

TEST_F (GraphUpdaterTest, BuildsOnlyWhileAConfigurationIsPending)
{
    updater->timerCallback();
    EXPECT_TRUE (factory->calls.empty());

    client.pending = ChannelConfigPair { 43, 4 };
    updater->timerCallback();
    ASSERT_EQ (factory->calls.size(), 1u);
    EXPECT_EQ (factory->calls[0].provider, &client.provider);
    EXPECT_EQ (factory->calls[0].configs, (ChannelConfigPair { 43, 4 }));
    EXPECT_EQ (factory->calls[0].sampleRate, 44100.0);
    EXPECT_EQ (factory->calls[0].blockSize, 256);
    ASSERT_EQ (client.received.size(), 1u);
    EXPECT_EQ (client.received[0]->configs, (ChannelConfigPair { 43, 4 }));

    updater->timerCallback();
    EXPECT_EQ (factory->calls.size(), 1u) << "the client runs a chain";
}

TEST_F (GraphUpdaterTest, DeletesTheDroppedChainBeforeBuildingTheNextAndTheLastOnDestruction)
{
    client.pending = ChannelConfigPair { 3, 22 };

    for (int round = 0; round < 3; ++round)
    {
        updater->timerCallback();
        EXPECT_EQ (liveChains, 1);
        // Clearing active makes the configuration pending again without deleting the chain, which
        // the updater still owns.
        client.active = nullptr;   // the client drops it
    }

    ASSERT_EQ (factory->calls.size(), 3u);

    // Each build saw zero chains alive, so the dropped chain was deleted first.
    for (const auto& call : factory->calls)
        EXPECT_EQ (call.chainsAlive, 0);

    updater.reset();
    EXPECT_EQ (liveChains, 0);
}

TEST_F (GraphUpdaterTest, PollsOnTheMessageThread)
{
    client.pending = ChannelConfigPair { 3, 22 };
    // Only the updater's own timer, driven by the message loop, can make the call.
    EXPECT_TRUE (factory->calls.empty()) << "nothing is built before the message loop runs";

    ASSERT_TRUE (klvtest::pumpMessagesUntil ([this] { return ! factory->calls.empty(); })) << "the updater never polled";
    EXPECT_EQ (factory->calls.size(), 1u);
}

TEST (GainProcessorTest, RampsToANewGainOverOneBlockThenHoldsIt)
{
    struct Step
    {
        float gain;
        float first, last;   // expected output of a block of ones at its ends
    };

    // Each block ramps linearly from the previous gain to the new one over 64 samples. From 0 to
    // 1, sample i gets i / 64, so sample 63 gives 63/64. From 1 to 0.5, sample 63 gives 1 - 0.5 *
    // 63/64 = 0.5 + 0.5/64.
    const std::vector<Step> steps { { 1.0f, 0.0f, 63.0f / 64.0f },      // from the initial silence
                                    { 1.0f, 1.0f, 1.0f },
                                    { 0.5f, 1.0f, 0.5f + 0.5f / 64.0f },
                                    { 0.5f, 0.5f, 0.5f },
                                    { 0.0f, 0.5f, 0.5f / 64.0f },
                                    { 0.0f, 0.0f, 0.0f } };
    // Starts from a gain of 0, which is why the first step ramps up from silence.
    GainProcessor gain;
    gain.enableAllBuses();
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE (i);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, 64);

        gain.setGain (steps[i].gain);
        gain.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_NEAR (buffer.getSample (channel, 0), steps[i].first, 1.0e-6f);
            EXPECT_NEAR (buffer.getSample (channel, 63), steps[i].last, 1.0e-6f);
        }
    }

    // The gain stored at this point is 0, so a ramp would start the impulse at 0 instead of 0.25.
    gain.setGain (0.25f);
    gain.prepareToPlay (48000.0, 64);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    gain.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.25f) << "preparation takes the gain as it stands, without a ramp";
}
