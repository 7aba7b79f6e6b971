/*
 * Tests ProcessingChain's routing with ProbeStage, a stage that records what it receives and can
 * overwrite channels with fixed values. Each stage reads the previous stage's outputs up to its
 * own input width, with silence beyond them. The chain copies the last stage's outputs back into
 * the caller's block and silences any extra channels. Blocks longer than the prepared size run in
 * prepared-size pieces, and an unprepared or released chain outputs silence without running any
 * stage. The chain is ready only when it is prepared and every stage is ready.
 */
#include "engine/ProcessingChain.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessaline;

namespace
{
    /** Notes the first sample of every channel it is given and the length of each block,
        then overwrites the channels listed in `writes` with their value. */
    struct ProbeStage : public ProcessorBase
    {
        // writes[c] fills channel c after recording; an empty list leaves the block untouched, so
        // the stage passes audio through.
        explicit ProbeStage (std::vector<float> valuesToWrite = {}) : writes (std::move (valuesToWrite)) {}

        bool isReadyToSound() const noexcept override  { return ready; }

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            // seen is cleared on every block, so it holds only the latest block's first samples,
            // while blockLengths accumulates across calls.
            seenChannels = buffer.getNumChannels();
            seen.clear();

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                seen.push_back (buffer.getSample (channel, 0));

            blockLengths.push_back (buffer.getNumSamples());

            for (size_t channel = 0; channel < writes.size(); ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer ((int) channel), writes[channel], buffer.getNumSamples());
        }

        using ProcessorBase::processBlock;

        std::vector<float> writes;
        std::vector<float> seen;
        std::vector<int> blockLengths;
        int seenChannels = 0;
        bool ready = true;
    };

    juce::AudioChannelSet discrete (int numChannels) { return juce::AudioChannelSet::discreteChannels (numChannels); }

    /** A block whose channel c holds c + 1 + i / 10000 at sample i, so channels and positions show. */
    juce::AudioBuffer<float> numberedBlock (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> block (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (channel, i, (float) (channel + 1) + (float) i / 10000.0f);

        return block;
    }

    std::vector<float> firstSamples (const juce::AudioBuffer<float>& block)
    {
        std::vector<float> samples;

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            samples.push_back (block.getSample (channel, 0));

        return samples;
    }
}

TEST (ProcessingChainTest, EachStageGetsThePreviousOutputsItTakesAndSilenceInTheRest)
{
    ProcessingChain chain;
    chain.connectInput (4);
    // Four channels are connected to a first stage of three inputs and five outputs; that stage's
    // buffer is five channels wide.
    auto* first = chain.addStage (std::make_unique<ProbeStage> (std::vector<float> { 10.0f, 20.0f, 30.0f, 40.0f, 50.0f }), discrete (3), discrete (5));
    auto* second = chain.addStage (std::make_unique<ProbeStage> (std::vector<float> { 0.0f, 0.0f, 7.0f }), discrete (2), discrete (3));
    chain.prepareToPlay (48000.0, 64);

    auto block = numberedBlock (6, 64);
    juce::MidiBuffer midi;
    chain.processBlock (block, midi);

    // Only three of the four connected channels fit the first stage; the second takes two of five.
    EXPECT_EQ (first->seen, (std::vector<float> { 1.0f, 2.0f, 3.0f, 0.0f, 0.0f }));
    // The second stage's buffer is three wide, its output width, and takes the first two of the
    // first stage's outputs: 10 and 20.
    EXPECT_EQ (second->seen, (std::vector<float> { 10.0f, 20.0f, 0.0f }));
    // The block receives the last stage's three outputs; channels 3 to 5 of the six-channel block
    // are cleared.
    EXPECT_EQ (firstSamples (block), (std::vector<float> { 0.0f, 0.0f, 7.0f, 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ (block.getMagnitude (3, 0, 64) + block.getMagnitude (4, 0, 64) + block.getMagnitude (5, 0, 64), 0.0f);
}

TEST (ProcessingChainTest, TheBlockLimitsWhatIsReadAndWritten)
{
    struct Case { int blockChannels; int connected; std::vector<float> seen; std::vector<float> output; };
    const std::vector<Case> cases {
        { 2, 4, { 1.0f, 2.0f, 0.0f, 0.0f }, { 1.0f, 2.0f } },        // fewer block channels than the chain reads
        { 4, 0, { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } }, // an unconnected input starts from silence
        { 6, 4, { 1.0f, 2.0f, 3.0f, 4.0f }, { 1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockChannels);
        ProcessingChain chain;
        chain.connectInput (c.connected);
        auto* stage = chain.addStage (std::make_unique<ProbeStage>(), discrete (4), discrete (4));
        chain.prepareToPlay (48000.0, 32);

        auto block = numberedBlock (c.blockChannels, 32);
        juce::MidiBuffer midi;
        chain.processBlock (block, midi);

        EXPECT_EQ (stage->seen, c.seen);
        EXPECT_EQ (firstSamples (block), c.output);
    }
}

TEST (ProcessingChainTest, BlocksOfAnyLengthRunInPreparedPiecesAndLandInPlace)
{
    ProcessingChain chain;
    chain.connectInput (2);
    auto* first = chain.addStage (std::make_unique<ProbeStage>(), discrete (2), discrete (2));
    auto* last = chain.addStage (std::make_unique<ProbeStage>(), discrete (2), discrete (2));
    chain.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    // Pieces are at most the prepared 512 samples: 4096 runs as eight pieces and 1100 as 512, 512
    // and 76.
    for (const auto length : { 1, 64, 512, 4096, 1100 })
    {
        SCOPED_TRACE (length);
        first->blockLengths.clear();
        auto block = numberedBlock (2, length);
        const auto expected = numberedBlock (2, length);
        chain.processBlock (block, midi);

        std::vector<int> pieces;

        for (int start = 0; start < length; start += 512)
            pieces.push_back (std::min (512, length - start));

        EXPECT_EQ (first->blockLengths, pieces);
        EXPECT_EQ (last->seenChannels, 2);

        // The pass-through stages must reproduce the input exactly, so every piece has to be
        // written back at its own offset.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (block.getSample (channel, i), expected.getSample (channel, i)) << channel << ", " << i;
    }
}

TEST (ProcessingChainTest, UnpreparedOrReleasedChainIsSilentAndRunsNoStage)
{
    ProcessingChain chain;
    chain.connectInput (2);
    auto* stage = chain.addStage (std::make_unique<ProbeStage>(), discrete (2), discrete (2));
    juce::MidiBuffer midi;

    const auto runOnce = [&]
    {
        auto block = numberedBlock (2, 16);
        chain.processBlock (block, midi);
        return block.getMagnitude (0, 16);
    };

    // Before preparation the block is silenced and the stage is never called.
    EXPECT_EQ (runOnce(), 0.0f);
    EXPECT_TRUE (stage->blockLengths.empty());

    chain.prepareToPlay (44100.0, 16);
    EXPECT_GT (runOnce(), 0.0f);
    EXPECT_EQ (stage->getSampleRate(), 44100.0);
    EXPECT_EQ (stage->getBlockSize(), 16);

    chain.releaseResources();
    EXPECT_EQ (runOnce(), 0.0f);
    // Still one recorded block: the released chain did not run the stage.
    EXPECT_EQ (stage->blockLengths.size(), 1u);
}

TEST (ProcessingChainTest, ReadyToSoundOncePreparedWithEveryStageReady)
{
    ProcessingChain chain;
    chain.connectInput (2);
    EXPECT_FALSE (chain.isReadyToSound()) << "no stages";

    auto* first = chain.addStage (std::make_unique<ProbeStage>(), discrete (2), discrete (2));
    auto* second = chain.addStage (std::make_unique<ProbeStage>(), discrete (2), discrete (2));
    EXPECT_FALSE (chain.isReadyToSound()) << "not prepared";

    chain.prepareToPlay (48000.0, 16);
    EXPECT_TRUE (chain.isReadyToSound());

    // The readiness of any single stage is enough to hold the whole chain back.
    for (auto* loading : { first, second })
    {
        loading->ready = false;
        EXPECT_FALSE (chain.isReadyToSound());
        loading->ready = true;
    }

    chain.releaseResources();
    EXPECT_FALSE (chain.isReadyToSound()) << "released";
}
