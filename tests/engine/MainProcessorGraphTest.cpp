/*
 * Drives MainProcessorGraph through its fade states with a pass-through factory, feeding blocks of
 * ones and comparing every sample against an expected gain curve. The fixture owns the engine and
 * keeps a raw pointer to the factory the engine owns, so tests can inspect each recorded build. A
 * new chain is built only when the message loop runs, so a test must pump messages (waitForChain)
 * after prepareToPlay or a configuration change before the chain is active. Fade progress and the
 * reaction to a configuration change advance only inside processBlock. A chain counts as active
 * when the engine reports no pending configuration.
 */
#include "support/FakeStateProvider.h"
#include "PassThroughFactory.h"

#include "engine/MainProcessorGraph.h"
#include "support/MessagePump.h"
#include "support/BusLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

using namespace tessaline;

namespace
{
    // Channel configuration ids handed to the fake provider as an input and output pair; pending
    // configurations are compared against these same values.
    constexpr ChannelConfigId stereo = 3, fivePointOne = 11, cube = 22;
    constexpr int blockSize = 512;

    // Fade levels at the ends of 512-sample blocks at 48000 Hz.
    const std::vector<double> fadeInLevels { -48.0, -37.76, -27.52, -17.28, -7.04, 0.0 };
    // A 512-sample block at 48000 Hz lasts 10.67 ms, so a 48 dB fade over 50 ms moves 10.24 dB per
    // block. Five blocks would reach -48 + 51.2 = +3.2 dB, which the fade stops at 0 dB; the
    // fade-out mirrors this down to the -48 dB floor.
    const std::vector<double> fadeOutLevels { 0.0, -10.24, -20.48, -30.72, -40.96, -48.0 };

    // Converts decibels to linear amplitude: -20 dB gives 0.1 and -48 dB about 0.00398.
    float gainOf (double decibels) { return (float) std::pow (10.0, decibels / 20.0); }

    /** The largest distance of any sample from the expected gain, relative to the largest
        expected gain of the block (the framework's ramps accumulate in single precision). */
    float deviationFrom (const juce::AudioBuffer<float>& buffer, const std::function<float (int, int)>& expected)
    {
        // The scale starts at a small positive floor so the division stays finite even when every
        // expected sample is zero.
        float deviation = 0.0f, scale = 1.0e-6f;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                deviation = std::max (deviation, std::abs (buffer.getSample (channel, i) - expected (i, buffer.getNumSamples())));
                scale = std::max (scale, std::abs (expected (i, buffer.getNumSamples())));
            }
        }

        // Dividing by the block's peak expected gain lets one tolerance serve blocks near the -48
        // dB floor as well as blocks near unity.
        return deviation / scale;
    }

    constexpr float tolerance = 1.0e-4f;

    /** A linear ramp over the block, as the framework's gain ramp applies it. */
    std::function<float (int, int)> ramp (float from, float to)
    {
        // The ramp starts exactly at from and stops one step short of to: with from 0, to 1 and n
        // 512, sample 256 is 0.5 and sample 511 is 511/512.
        return [from, to] (int i, int n) { return from + (float) i * (to - from) / (float) n; };
    }

    // Multiplies two expected curves sample by sample, used where a chain's own gain ramp sounds
    // under the engine's fade.
    std::function<float (int, int)> times (std::function<float (int, int)> a, std::function<float (int, int)> b)
    {
        return [a, b] (int i, int n) { return a (i, n) * b (i, n); };
    }

    class MainProcessorGraphTest : public ::testing::Test
    {
    protected:
        // The factory pointer is taken before ownership moves into the engine, which then keeps
        // the factory alive for as long as the fixture exists.
        MainProcessorGraphTest()
        {
            auto passThrough = std::make_unique<klvtest::PassThroughFactory>();
            factory = passThrough.get();
            engine = std::make_unique<MainProcessorGraph> (&provider, std::move (passThrough));
        }

        // The engine holds a pending configuration while no chain is active, so its absence is how
        // these tests detect a chain.
        bool hasChain() { return ! engine->getPendingConfig().has_value(); }

        void waitForChain()
        {
            // An ASSERT in a void helper returns only from the helper, so the calling test carries
            // on after gtest records the failure.
            ASSERT_TRUE (klvtest::pumpMessagesUntil ([this] { return hasChain(); })) << "the updater never built a chain";
        }

        /** A block of ones through the engine: the output is the gain it applied. */
        juce::AudioBuffer<float> process (int numSamples = blockSize)
        {
            // Both channels hold 1.0, so every output sample equals the gain the engine applied at
            // that position.
            juce::AudioBuffer<float> buffer (2, numSamples);

            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, numSamples);

            juce::MidiBuffer midi;
            engine->processBlock (buffer, midi);
            return buffer;
        }

        /** A chain that has faded in completely at 48000 Hz with 512-sample blocks. */
        void startPlaying()
        {
            engine->prepareToPlay (48000.0, blockSize);
            waitForChain();

            // Ten blocks leave room for the five 512-sample blocks the fade-in needs; the loop
            // stops as soon as the state reads Playing.
            for (int block = 0; block < 10 && engine->getFadeState() != FadeState::Playing; ++block)
                process();

            ASSERT_EQ (engine->getFadeState(), FadeState::Playing);
        }

        // The provider starts with stereo input and cube output; the tests change only the output
        // side.
        klvtest::FakeStateProvider provider { stereo, cube };
        klvtest::PassThroughFactory* factory = nullptr;
        std::unique_ptr<MainProcessorGraph> engine;
    };
}

TEST_F (MainProcessorGraphTest, SilentUntilTheFirstChainArrives)
{
    engine->prepareToPlay (48000.0, blockSize);
    ASSERT_FALSE (hasChain());
    // Before the message loop has run, processBlock outputs silence and the provider's pair stays
    // pending.
    EXPECT_EQ (process().getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (engine->getPendingConfig(), (ChannelConfigPair { stereo, cube }));
}

TEST_F (MainProcessorGraphTest, PreparationFadesInOverFiftyMillisecondsInWholeBlocks)
{
    startPlaying();
    // Preparing again while playing restarts the fade from -48 dB on the chain that already
    // exists.
    engine->prepareToPlay (48000.0, blockSize);

    for (size_t block = 1; block < fadeInLevels.size(); ++block)
    {
        SCOPED_TRACE (block);
        EXPECT_LT (deviationFrom (process(), ramp (gainOf (fadeInLevels[block - 1]), gainOf (fadeInLevels[block]))), tolerance);
        // The state stays FadingIn until the fifth block: block 5 ramps from -7.04 dB to 0 dB and
        // ends in Playing.
        EXPECT_EQ (engine->getFadeState(), block + 1 < fadeInLevels.size() ? FadeState::FadingIn : FadeState::Playing);
    }

    EXPECT_LT (deviationFrom (process(), ramp (1.0f, 1.0f)), tolerance);
}

TEST_F (MainProcessorGraphTest, ConfigurationChangeFadesOutDropsTheChainAndFadesInTheNext)
{
    startPlaying();
    // The change is noticed in the next processBlock, which starts the fade-out while the old
    // chain keeps sounding.
    provider.setOutputConfig (fivePointOne);

    for (size_t block = 1; block < fadeOutLevels.size(); ++block)
    {
        SCOPED_TRACE (block);
        EXPECT_TRUE (hasChain());
        EXPECT_LT (deviationFrom (process(), ramp (gainOf (fadeOutLevels[block - 1]), gainOf (fadeOutLevels[block]))), tolerance);
    }

    // After the fifth fade-out block the old chain is gone and the new pair waits. The next block
    // is therefore silent, and no second build exists yet because building needs the message loop.
    EXPECT_EQ (engine->getPendingConfig(), (ChannelConfigPair { stereo, fivePointOne }));
    EXPECT_EQ (process().getMagnitude (0, blockSize), 0.0f);
    ASSERT_EQ (factory->builds.size(), 1u);

    waitForChain();
    ASSERT_EQ (factory->builds.size(), 2u);
    EXPECT_EQ (factory->builds.back().configs, (ChannelConfigPair { stereo, fivePointOne }));
    EXPECT_EQ (factory->builds.back().sampleRate, 48000.0);
    EXPECT_EQ (factory->builds.back().blockSize, blockSize);

    // The new chain's gain stage ramps up from silence under the first step of the fade.
    EXPECT_LT (deviationFrom (process(), times (ramp (0.0f, 1.0f), ramp (gainOf (-48.0), gainOf (-37.76)))), tolerance);
    EXPECT_EQ (engine->getFadeState(), FadeState::FadingIn);
}

TEST_F (MainProcessorGraphTest, BlockLongerThanTheFadeCompletesIt)
{
    constexpr int longBlock = 4096;   // 85 ms at 48000 Hz
    engine->prepareToPlay (48000.0, longBlock);
    waitForChain();

    // One 4096-sample block exceeds the 2400 samples of a 50 ms fade, so it completes the whole
    // fade-in at once and leaves the state Playing.
    process (longBlock);
    EXPECT_EQ (engine->getFadeState(), FadeState::Playing);
    EXPECT_LT (deviationFrom (process (longBlock), ramp (1.0f, 1.0f)), tolerance);

    provider.setOutputConfig (fivePointOne);
    // A single long block carries the whole fade-out from unity to the floor, and the chain is
    // dropped within that same call.
    EXPECT_LT (deviationFrom (process (longBlock), ramp (1.0f, gainOf (-48.0))), tolerance);
    EXPECT_EQ (engine->getFadeState(), FadeState::Idle);
    EXPECT_FALSE (hasChain());
}

TEST_F (MainProcessorGraphTest, ChangeBackDuringAFadeOutStillRebuilds)
{
    startPlaying();
    provider.setOutputConfig (fivePointOne);
    process();
    // Switching back before the fade-out ends does not cancel it. Four more blocks finish the
    // five-block fade, and the chain is still rebuilt for the restored pair.
    provider.setOutputConfig (cube);

    for (int block = 0; block < 4; ++block)
        process();

    EXPECT_EQ (engine->getPendingConfig(), (ChannelConfigPair { stereo, cube }));
    waitForChain();
    ASSERT_EQ (factory->builds.size(), 2u);
    EXPECT_EQ (factory->builds.back().configs, (ChannelConfigPair { stereo, cube }));
}

TEST_F (MainProcessorGraphTest, WithoutBlocksAChangeRebuildsNothing)
{
    startPlaying();
    provider.setOutputConfig (fivePointOne);
    // Only processBlock acts on a configuration change, so pumping messages alone keeps the old
    // chain and builds nothing.
    klvtest::pumpMessages (200);

    EXPECT_TRUE (hasChain());
    EXPECT_EQ (factory->builds.size(), 1u);
}

TEST_F (MainProcessorGraphTest, NewChainThatNoLongerMatchesIsPlayedOnceAtTheFloorAndDropped)
{
    engine->prepareToPlay (48000.0, blockSize);
    waitForChain();
    provider.setOutputConfig (fivePointOne);

    // The chain was built for cube output, so its first block plays at the constant -48 dB floor
    // under its own gain ramp from silence. The chain is then dropped without a fade.
    EXPECT_LT (deviationFrom (process(), times (ramp (0.0f, 1.0f), ramp (gainOf (-48.0), gainOf (-48.0)))), tolerance);
    EXPECT_FALSE (hasChain());
    EXPECT_EQ (engine->getFadeState(), FadeState::Idle);
}

TEST_F (MainProcessorGraphTest, FadeStatesFollowTheirTransitions)
{
    // Each case replays its steps on a fresh provider and engine, so no state carries from one
    // case to the next.
    enum Step { Prepare, Chain, Block, Switch };

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        FadeState state;
        bool chainActive;
    };

    const std::vector<Step> playing { Prepare, Chain, Block, Block, Block, Block, Block };
    // Takes the step vector by value, so appending to it leaves the shared playing sequence
    // unchanged.
    const auto then = [] (std::vector<Step> steps, std::initializer_list<Step> more) { steps.insert (steps.end(), more); return steps; };

    // Every case ending in a preparation reads Idle. In the fade-out case, a block after the
    // preparation still leaves no chain.
    const std::vector<Case> cases {
        { "constructed", {}, FadeState::Idle, false },
        { "first block of a chain", { Prepare, Chain, Block }, FadeState::FadingIn, true },
        { "faded in", playing, FadeState::Playing, true },
        { "prepared while playing", then (playing, { Prepare }), FadeState::Idle, true },
        { "block after a change", then (playing, { Switch, Block }), FadeState::FadingOut, true },
        { "faded out", then (playing, { Switch, Block, Block, Block, Block, Block }), FadeState::Idle, false },
        { "prepared during a fade-out", then (playing, { Switch, Block, Prepare, Block }), FadeState::Idle, false },
        { "prepared, no blocks yet", { Prepare, Chain }, FadeState::Idle, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        klvtest::FakeStateProvider caseProvider { stereo, cube };
        MainProcessorGraph caseEngine { &caseProvider, std::make_unique<klvtest::PassThroughFactory>() };
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (const auto step : c.steps)
        {
            switch (step)
            {
                case Prepare:   caseEngine.prepareToPlay (48000.0, blockSize); break;
                case Block:     caseEngine.processBlock (buffer, midi); break;
                case Switch:    caseProvider.setOutputConfig (fivePointOne); break;
                case Chain:
                    // An ASSERT failure here returns from the whole test and skips the remaining
                    // cases.
                    ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return ! caseEngine.getPendingConfig().has_value(); }))
                        << "the updater never built a chain";
                    break;
            }
        }

        EXPECT_EQ (caseEngine.getFadeState(), c.state);
        EXPECT_EQ (! caseEngine.getPendingConfig().has_value(), c.chainActive);
    }
}

TEST_F (MainProcessorGraphTest, MasterGainIsLinearAndCappedAtTwo)
{
    // +12 dB would be about 3.98 linear but is capped at 2.0, while +6 dB stays under the cap at
    // 1.9952623. Both of the lowest settings are expected to give exactly zero.
    const std::vector<std::pair<float, float>> cases { { 0.0f, 1.0f }, { -20.0f, 0.1f }, { 12.0f, 2.0f }, { 6.0f, 1.9952623f },
                                                       { -74.99f, 0.0f }, { -80.0f, 0.0f } };
    startPlaying();

    for (const auto& [decibels, linear] : cases)
    {
        SCOPED_TRACE (decibels);
        // Reads the gain the chain's stage holds now, so each case's ramp starts where the
        // previous case left it.
        const auto before = factory->builds.back().chain->gainProcessor->getGain();
        provider.set (ParameterIds::MasterGain(), decibels);

        EXPECT_LT (deviationFrom (process(), ramp (before, linear)), tolerance) << "the change ramps over one block";
        EXPECT_LT (deviationFrom (process(), ramp (linear, linear)), tolerance);
    }
}

TEST_F (MainProcessorGraphTest, FadeInWaitsUntilTheChainReallySounds)
{
    waitForChain();   // built before any preparation: unprepared
    EXPECT_EQ (factory->builds.back().sampleRate, 0.0);

    const auto processOnAudioThread = [this]
    {
        juce::AudioBuffer<float> output;
        // The block runs on a separate thread that is joined at once, so output is fully written
        // before it is returned.
        std::thread ([this, &output] { output = process(); }).join();
        return output;
    };

    for (int block = 0; block < 3; ++block)
    {
        EXPECT_EQ (processOnAudioThread().getMagnitude (0, blockSize), 0.0f);
        EXPECT_EQ (engine->getFadeState(), FadeState::Idle) << "a silent chain must not use up its fade";
    }

    // A host preparing on its own thread: the chain is ready with the next block.
    std::thread ([this] { engine->prepareToPlay (48000.0, blockSize); }).join();

    // The gain stage was prepared after the master gain reached it, so only the fade ramps.
    EXPECT_LT (deviationFrom (processOnAudioThread(), ramp (gainOf (-48.0), gainOf (-37.76))), tolerance);
    EXPECT_EQ (engine->getFadeState(), FadeState::FadingIn);
}

TEST_F (MainProcessorGraphTest, HostPreparingWhileChainsAreHandedOverLeavesEveryChainPreparedAtTheLastRate)
{
    engine->prepareToPlay (48000.0, blockSize);
    waitForChain();

    std::atomic<bool> done { false };
    std::thread host ([this, &done]
    {
        // A host that prepares, plays, switches and releases, over and over, on its own thread.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        // Forty rounds alternate between 44100 Hz with 256 samples and 96000 Hz with 128,
        // switching the output each round, so builds and preparations keep overlapping.
        for (int round = 0; round < 40; ++round)
        {
            engine->prepareToPlay (round % 2 == 0 ? 44100.0 : 96000.0, round % 2 == 0 ? 256 : 128);
            provider.setOutputConfig (round % 2 == 0 ? fivePointOne : cube);

            for (int block = 0; block < 30; ++block)
            {
                engine->processBlock (buffer, midi);
                juce::Thread::sleep (1);
            }

            engine->releaseResources();
        }

        // This final preparation sets the rate and block size that the last chain must carry.
        engine->prepareToPlay (44100.0, 256);
        done = true;
    });

    // The main thread keeps pumping messages, so chains are built while the host thread prepares
    // and plays.
    while (! done)
        klvtest::pumpMessages (5);

    host.join();
    waitForChain();

    // More than two builds shows that chains were handed over during the run; the last one must
    // still hold the final preparation.
    EXPECT_GT (factory->builds.size(), 2u);
    double sampleRate = 0.0;
    int preparedBlockSize = 0;
    engine->getRateAndBlockSize (sampleRate, preparedBlockSize);
    EXPECT_EQ (sampleRate, 44100.0);
    EXPECT_EQ (preparedBlockSize, 256);

    EXPECT_EQ (factory->builds.back().chain->chain.getSampleRate(), 44100.0);
    EXPECT_EQ (factory->builds.back().chain->chain.getBlockSize(), 256);
}

TEST_F (MainProcessorGraphTest, BusLayoutsReachTheActiveChain)
{
    waitForChain();
    auto& chain = factory->builds.back().chain->chain;

    // A six-channel 5.1 input and twelve discrete outputs, applied without any preparation, must
    // show on the chain the engine holds.
    const auto layout = klvtest::busesLayout (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::discreteChannels (12));

    ASSERT_TRUE (engine->setBusesLayout (layout));
    EXPECT_EQ (engine->getTotalNumOutputChannels(), 12);
    EXPECT_EQ (chain.getTotalNumInputChannels(), 6);
    EXPECT_EQ (chain.getTotalNumOutputChannels(), 12);
}
