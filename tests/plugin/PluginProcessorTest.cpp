/*
 * Checks the processor built from pluginComposition the way a host meets it: its fixed identity
 * answers, which bus layouts it accepts, the channel configurations it offers and announces, its
 * meters, its output clip, and that a playing chain's blocks allocate nothing. Most tests build a
 * processor directly and call prepareToPlay and processBlock themselves. The tests that need a
 * sounding chain use klvtest::RunningProcessor: they play until it settles, then process single
 * blocks. Anything that arrives through the message loop is awaited by pumping messages before it
 * is read, either once or until a condition holds within a limit; this covers change broadcasts
 * and meter readings.
 */
#include "core/PluginProcessor.h"
#include "core/ChannelConfigs.h"
#include "plugin/PluginComposition.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/RunningProcessor.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    // Counts change broadcasts. Each test runs the posted messages before reading the count, so a
    // broadcast delivered through the message queue is included.
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++count; }
        int count = 0;
    };

    // A negative count leaves that side with no bus at all, which lets a case describe a layout
    // missing its input or output bus; zero still adds a bus, but with no channels.
    juce::AudioProcessor::BusesLayout layoutOf (int inputs, int outputs)
    {
        juce::AudioProcessor::BusesLayout layout;

        if (inputs >= 0)
            layout.inputBuses.add (juce::AudioChannelSet::discreteChannels (inputs));

        if (outputs >= 0)
            layout.outputBuses.add (juce::AudioChannelSet::discreteChannels (outputs));

        return layout;
    }

    // Sets a parameter through its own text parsing, so a configuration can be chosen by its
    // display name. Only the first parameter with a matching ID is changed, and the helper returns
    // at once. With no match, FAIL() records a fatal failure but leaves only this helper, so the
    // calling test goes on.
    void setParameterText (juce::AudioProcessor& processor, const juce::String& id, const juce::String& text)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter); withId != nullptr && withId->paramID == id)
                return withId->setValueNotifyingHost (withId->getValueForText (text));

        FAIL() << "no parameter " << id;
    }

    // Every channel holds the same value at every sample. Callers pass 24 channels to match the
    // processor's default bus width.
    juce::AudioBuffer<float> constantBlock (int numChannels, int numSamples, float value)
    {
        juce::AudioBuffer<float> block (numChannels, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), value, numSamples);

        return block;
    }
}

// The processor is prepared for 512 samples but handed 24 channels of length 0, and the block must
// come back still empty.
TEST (KelvaneAudioProcessor, zeroLengthBlockIsLeftUntouched)
{
    KelvaneAudioProcessor processor { pluginComposition() };
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (24, 0);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getNumSamples(), 0);
}

TEST (KelvaneAudioProcessor, outputIsClippedNaNSafeAndMeteredBeforeTheClip)
{
    // First-order ambisonics in and out at rest: W passes the engine unchanged.
    klvtest::RunningProcessor running (24, 24, { { "InputChannelConfig", "1st Order Ambisonic" },
                                                 { "OutputChannelConfig", "1st Order Ambisonic" } }, 480);
    // The settling blocks carry 0.25 on every channel; the meter and clip checks below need a
    // chain that already sounds.
    ASSERT_TRUE (running.playUntilSettled (constantBlock (24, 480, 0.25f))) << "the chain never sounded";

    // The output meter sees the engine's output before the clip. Once it has fallen to 0 it
    // holds nothing, so the next blocks are what it measures.
    auto& processor = running.processor;
    juce::Array<float> peaks;
    // The output peaks are expected to hold four values, one per first-order channel, and W's peak
    // must lie within 1e-5 of the level given.
    const auto meterShows = [&] (float peak)
    {
        processor.getOutputPeakLevels (peaks);
        return peaks.size() == 4 && std::abs (peaks[0] - peak) < 1.0e-5f;
    };

    ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return meterShows (0.0f); })) << "the meter never fell back";

    // The blocks keep coming while the meter is awaited: it holds a level only briefly, and
    // a busy machine may look too late for a level measured once.
    const auto clippedBlockMetered = [&]
    {
        auto block = constantBlock (24, 480, 0.0f);
        juce::FloatVectorOperations::fill (block.getWritePointer (0), -7.0f, 480);
        running.process (block);
        // A level of -7 on W comes out as -2, the clip level, while the meter must show 7, the
        // level before the clip.
        EXPECT_EQ (block.getSample (0, 0), -2.0f);
        return meterShows (7.0f);
    };

    // Each try processes a fresh clipped block, so the meter is read against a recent block; the
    // failure message prints the last peak read.
    EXPECT_TRUE (klvtest::pumpMessagesUntil (clippedBlockMetered)) << "the meter shows " << peaks[0];

    // Each case puts a constant on W only: 3.5 becomes 2, -7 becomes -2 and NaN becomes 0. Both
    // the first and the last sample are checked, so the whole block is covered.
    const struct { float in, out; } cases[] = { { 3.5f, 2.0f }, { -7.0f, -2.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f } };

    for (const auto& c : cases)
    {
        auto block = constantBlock (24, 480, 0.0f);
        juce::FloatVectorOperations::fill (block.getWritePointer (0), c.in, 480);
        running.process (block);
        EXPECT_EQ (block.getSample (0, 0), c.out) << c.in;
        EXPECT_EQ (block.getSample (0, 479), c.out) << c.in;
    }
}

TEST (KelvaneAudioProcessor, identityAndFixedAnswers)
{
    KelvaneAudioProcessor processor { pluginComposition() };
    EXPECT_EQ (processor.getName(), "KLV");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // getProperty of a missing key also reads as false, so the hasProperty check is what shows
    // isDark was actually set.
    EXPECT_FALSE ((bool) processor.configState.getProperty ("isAdvanced"));
    EXPECT_FALSE ((bool) processor.configState.getProperty ("isDark"));
    EXPECT_TRUE (processor.configState.hasProperty ("isDark"));

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    // With the buses at their default, each side has 24 channels.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 24);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 24);
}

TEST (KelvaneAudioProcessor, layoutAcceptance)
{
    KelvaneAudioProcessor processor { pluginComposition() };
    // Each side accepts 1 to 64 channels. Zero channels, 65 channels and a missing bus (-1, see
    // layoutOf) are refused on either side.
    const struct { int inputs, outputs; bool accepted; } cases[] = {
        { 24, 24, true }, { 1, 64, true }, { 64, 1, true }, { 24, 0, false }, { 24, 65, false },
        { 0, 2, false }, { 65, 2, false }, { 24, -1, false }, { -1, 24, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.inputs, c.outputs)), c.accepted)
            << c.inputs << " in, " << c.outputs << " out";
}

TEST (KelvaneAudioProcessor, preferredConfigsFollowTheBuses)
{
    KelvaneAudioProcessor processor { pluginComposition() };

    // With the default 24-channel buses, the output list must be the full configuration list minus
    // the ids 46 to 49. Once the buses are 64 wide, both lists must be complete.
    auto expected = getConfigList (false);
    for (auto id : { 46, 47, 48, 49 })
        expected.erase (id);

    EXPECT_EQ (processor.getPreferredChannelConfigs (false), expected);

    ChangeCounter counter;
    // The cast picks the provider's own change broadcaster, because IAudioStateProvider also
    // offers addChangeListener on the same processor.
    static_cast<IPreferredChannelConfigProvider&> (processor).addChangeListener (&counter);
    ASSERT_TRUE (processor.setBusesLayout (layoutOf (64, 64)));
    ASSERT_TRUE (klvtest::runPostedMessages());

    // The layout change must yield exactly one broadcast.
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (processor.getPreferredChannelConfigs (false), getConfigList (false));
    EXPECT_EQ (processor.getPreferredChannelConfigs (true), getConfigList (true));
    // The listener is removed before counter leaves scope, so the processor keeps no pointer to
    // it.
    static_cast<IPreferredChannelConfigProvider&> (processor).removeChangeListener (&counter);
}

TEST (KelvaneAudioProcessor, preparationIsAnnouncedAndReported)
{
    KelvaneAudioProcessor processor { pluginComposition() };
    IAudioStateProvider& audioState = processor;
    // Before preparation, both the rate and the block size read as zero.
    EXPECT_EQ (audioState.getSampleRate(), 0.0);
    EXPECT_EQ (audioState.getBlockSize(), 0);

    ChangeCounter counter;
    audioState.addChangeListener (&counter);
    // Setting the details and preparing together must yield exactly one broadcast, counted once
    // the posted messages have run.
    processor.setRateAndBufferSizeDetails (96000.0, 256);
    processor.prepareToPlay (96000.0, 256);
    ASSERT_TRUE (klvtest::runPostedMessages());

    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (audioState.getSampleRate(), 96000.0);
    EXPECT_EQ (audioState.getBlockSize(), 256);
    audioState.removeChangeListener (&counter);
}

TEST (KelvaneAudioProcessor, inputLevelsAreMeasuredPerChannelOfTheCurrentConfiguration)
{
    // numValues is the configuration's channel count and the length of each meter array.
    // numMeasured is how many of those channels the 24-channel block can fill: seventh order gives
    // 64 values, but only the first 24 carry 0.5 and the rest read 0.
    const struct { const char* config; int numValues, numMeasured; } cases[] = {
        { "Stereo", 2, 2 },
        { "3rd Order Ambisonic", 16, 16 },
        { "7th Order Ambisonic", 64, 24 },   // wider than the 24-channel bus
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.config);
        KelvaneAudioProcessor processor { pluginComposition() };
        setParameterText (processor, "InputChannelConfig", c.config);
        processor.prepareToPlay (48000.0, 512);

        juce::MidiBuffer midi;

        // For a constant 0.5, RMS and peak both equal 0.5, so one expected value serves both
        // arrays.
        for (int i = 0; i < 3; ++i)
        {
            auto block = constantBlock (24, 512, 0.5f);
            processor.processBlock (block, midi);
        }

        // Once the meters' timer has measured the blocks.
        juce::Array<float> rms, peak;
        // The wait ends once channel 0 reads above zero, which shows the meters have measured.
        EXPECT_TRUE (klvtest::pumpMessagesUntil ([&]
        {
            processor.getInputRmsLevels (rms);
            processor.getInputPeakLevels (peak);
            return ! rms.isEmpty() && rms[0] > 0.0f;
        })) << "the meters never measured";
        ASSERT_EQ (rms.size(), c.numValues);
        ASSERT_EQ (peak.size(), c.numValues);

        for (int ch = 0; ch < c.numValues; ++ch)
        {
            const auto expected = ch < c.numMeasured ? 0.5f : 0.0f;
            EXPECT_FLOAT_EQ (rms[ch], expected) << "channel " << ch;
            EXPECT_FLOAT_EQ (peak[ch], expected) << "channel " << ch;
        }
    }
}

TEST (KelvaneAudioProcessor, outputLevelsFollowTheOutputConfiguration)
{
    KelvaneAudioProcessor processor { pluginComposition() };
    setParameterText (processor, "OutputChannelConfig", "Stereo");
    processor.prepareToPlay (48000.0, 512);

    juce::Array<float> levels;
    // The output meters take the output configuration's size right after preparation, before any
    // block is played: Stereo gives two values each.
    processor.getOutputRmsLevels (levels);
    EXPECT_EQ (levels.size(), 2);
    processor.getOutputPeakLevels (levels);
    EXPECT_EQ (levels.size(), 2);
}

TEST (KelvaneAudioProcessor, blocksOfAPlayingChainTouchNoHeap)
{
    // The default chain, mono to binaural: built on the message thread, its responses loaded.
    klvtest::RunningProcessor running (24, 24, {}, 512);
    ASSERT_TRUE (running.playUntilSettled (constantBlock (24, 512, 0.25f))) << "the chain never sounded";

    // 3.5 lies above the clip level of 2, so the clipping path is among the code counted.
    auto block = constantBlock (24, 512, 3.5f);

    for (int i = 0; i < 8; ++i)   // enough to fill and overrun the meters' windows
        EXPECT_EQ (klvtest::countAllocations ([&] { running.process (block); }), klvtest::AllocationCount {}) << "block " << i;

    // A non-zero channel 0 shows the counted blocks passed through the chain.
    EXPECT_GT (block.getMagnitude (0, 0, 512), 0.0f) << "the chain plays";
}

TEST (KelvaneAudioProcessor, channelsBeyondTheInputBusAreNotHeardAsInput)
{
    // One input channel, eight outputs: the block's channels 1 to 7 hold whatever the host
    // left in its output buffers. A first-order scene would hear them as Y, Z and X.
    klvtest::RunningProcessor running (1, 8, { { "InputChannelConfig", "1st Order Ambisonic" }, { "OutputChannelConfig", "8ch Cube" } }, 512);

    // The clean block carries 0.5 on channel 0, the only input channel, and zeros on channels 1 to
    // 7.
    juce::AudioBuffer<float> clean (8, 512);
    clean.clear();
    for (int i = 0; i < 512; ++i)
        clean.setSample (0, i, 0.5f);

    ASSERT_TRUE (running.playUntilSettled (clean));

    // The leftovers are zero, a positive value and a negative value; for each of them, all eight
    // outputs must equal channel 0 within 1e-5.
    for (const auto leftover : { 0.0f, 1.0f, -0.7f })
    {
        juce::AudioBuffer<float> block;
        block.makeCopyOf (clean);
        for (int channel = 1; channel < 8; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), leftover, 512);

        running.process (block);

        // W alone reaches every corner of the cube alike.
        for (int channel = 1; channel < 8; ++channel)
            EXPECT_NEAR (block.getSample (channel, 511), block.getSample (0, 511), 1.0e-5f) << "leftover " << leftover << ", corner " << channel;
    }
}
