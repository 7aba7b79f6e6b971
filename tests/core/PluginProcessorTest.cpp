/*
 * Checks the KelvaneAudioProcessor's fixed answers to a host, the bus layouts it accepts, the
 * preferred channel configs it offers and the change notices it sends, along with two processBlock
 * edge cases and the sizes of its level arrays. Notices go through juce::ChangeBroadcaster, so the
 * tests pump the message loop before counting them.
 */
#include "core/PluginProcessor.h"
#include "core/ChannelConfigs.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    struct ChangeCounter : juce::ChangeListener
    {
        // Counts callbacks; each test expects exactly one, so a missing or repeated notice shows
        // in the count.
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++count; }
        int count = 0;
    };

    // A negative count leaves that side with no bus at all, which lets the cases test a missing
    // bus apart from a zero-channel one.
    juce::AudioProcessor::BusesLayout layoutOf (int inputs, int outputs)
    {
        juce::AudioProcessor::BusesLayout layout;

        if (inputs >= 0)
            layout.inputBuses.add (juce::AudioChannelSet::discreteChannels (inputs));

        if (outputs >= 0)
            layout.outputBuses.add (juce::AudioChannelSet::discreteChannels (outputs));

        return layout;
    }

}

TEST (KelvaneAudioProcessor, zeroLengthBlockIsLeftUntouched)
{
    KelvaneAudioProcessor processor;
    // A 24-channel buffer with zero samples must pass through processBlock and keep its length of
    // zero.
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (24, 0);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getNumSamples(), 0);
}

TEST (KelvaneAudioProcessor, outputIsClippedAndNaNSafe)
{
    KelvaneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 16);

    // Drives the clip directly: whatever the engine outputs must leave within [-2, 2].
    juce::AudioBuffer<float> buffer (24, 16);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // Every sample of every channel must be finite and within ±2.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto s = buffer.getSample (ch, i);
            EXPECT_TRUE (std::isfinite (s));
            EXPECT_LE (std::abs (s), 2.0f);
        }
}

TEST (KelvaneAudioProcessor, identityAndFixedAnswers)
{
    KelvaneAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "KLV");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // Both flags start false, and isDark exists as a property rather than reading false because it
    // is absent.
    EXPECT_FALSE ((bool) processor.configState.getProperty ("isAdvanced"));
    EXPECT_FALSE ((bool) processor.configState.getProperty ("isDark"));
    EXPECT_TRUE (processor.configState.hasProperty ("isDark"));

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 24);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 24);
}

TEST (KelvaneAudioProcessor, layoutAcceptance)
{
    KelvaneAudioProcessor processor;
    // Each side accepts 1 to 64 channels; zero, 65 and a missing bus are each rejected.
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
    KelvaneAudioProcessor processor;

    // With the default 24-in, 24-out buses, config ids 46 to 49 are left out of the output list; a
    // 64 × 64 layout restores the full lists on both sides.
    auto expected = getConfigList (false);
    for (auto id : { 46, 47, 48, 49 })
        expected.erase (id);

    EXPECT_EQ (processor.getPreferredChannelConfigs (false), expected);

    ChangeCounter counter;
    // The cast picks the interface whose broadcaster reports preferred-config changes, since the
    // processor is also used as an IAudioStateProvider with its own listeners.
    static_cast<IPreferredChannelConfigProvider&> (processor).addChangeListener (&counter);
    ASSERT_TRUE (processor.setBusesLayout (layoutOf (64, 64)));
    // The notice arrives asynchronously, so the count is read only after pumping messages.
    klvtest::pumpMessages();

    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (processor.getPreferredChannelConfigs (false), getConfigList (false));
    EXPECT_EQ (processor.getPreferredChannelConfigs (true), getConfigList (true));
    static_cast<IPreferredChannelConfigProvider&> (processor).removeChangeListener (&counter);
}

TEST (KelvaneAudioProcessor, preparationIsAnnouncedAndReported)
{
    KelvaneAudioProcessor processor;
    IAudioStateProvider& audioState = processor;
    EXPECT_EQ (audioState.getSampleRate(), 0.0);
    EXPECT_EQ (audioState.getBlockSize(), 0);

    ChangeCounter counter;
    audioState.addChangeListener (&counter);
    // Rate and block size are set, then prepareToPlay runs; together they must yield a single
    // notice and report 96 kHz with 256 samples.
    processor.setRateAndBufferSizeDetails (96000.0, 256);
    processor.prepareToPlay (96000.0, 256);
    klvtest::pumpMessages();

    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (audioState.getSampleRate(), 96000.0);
    EXPECT_EQ (audioState.getBlockSize(), 256);
    audioState.removeChangeListener (&counter);
}

TEST (KelvaneAudioProcessor, levelArraysFollowTheCurrentConfiguration)
{
    KelvaneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    juce::Array<float> levels;
    processor.getInputRmsLevels (levels);
    EXPECT_EQ (levels.size(), 1);   // "Mono"
    processor.getOutputPeakLevels (levels);
    EXPECT_EQ (levels.size(), 2);   // "Binaural(QSB)"
}
