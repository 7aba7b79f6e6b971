/*
 * Checks that the transcoder crossfades when its order parameter changes and that channels beyond
 * its output layout stay silent. Each fixture builds a transcoder from a fake state provider for
 * one output configuration and order. It then sets an 8-input layout and prepares it at 48 kHz.
 * run() feeds one block with a constant on channel 0 only and returns the processed buffer. A
 * fixture whose order changes is compared block by block with steady fixtures at orders 7 and 3.
 */
#include "engine/AmbisonicTranscoder.h"

#include "support/FakeStateProvider.h"
#include "core/ParameterIds.h"
#include "support/BusLayouts.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    constexpr int blockSize = 64;

    struct TranscoderFixture
    {
        TranscoderFixture (ChannelConfigId output, int order)
            : provider (3, output)
        {
            // The order is set before construction, and the first block of a fixture is expected
            // to equal the steady render at that order, so no fade runs at start.
            provider.set (ParameterIds::TranscodingOrder(), (float) order);
            transcoder = std::make_unique<AmbisonicTranscoder> (&provider, output);

            const auto layout = klvtest::discreteLayout (8, getNumChannels (output));
            EXPECT_TRUE (transcoder->setBusesLayout (layout));
            transcoder->prepareToPlay (48000.0, blockSize);
        }

        /** One block of a constant signal on the front-left bottom corner. */
        juce::AudioBuffer<float> run()
        {
            // At least 8 channels, so the 8 inputs fit even when the output has fewer. Clearing
            // makes every channel except channel 0 start silent.
            juce::AudioBuffer<float> buffer (juce::jmax (8, transcoder->getTotalNumOutputChannels()), blockSize);
            buffer.clear();
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, blockSize);
            transcoder->processBlock (buffer, midi);
            return buffer;
        }

        klvtest::FakeStateProvider provider;
        std::unique_ptr<AmbisonicTranscoder> transcoder;
        juce::MidiBuffer midi;
    };

    void expectEqualBlocks (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels)
    {
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                EXPECT_NEAR (a.getSample (ch, i), b.getSample (ch, i), 1e-6) << ch << " " << i;
    }
}

TEST (AmbisonicTranscoder, orderChangeDipsForTwoBlocks)
{
    TranscoderFixture at7 (26, 7), at3 (26, 3), changing (26, 7);
    const auto steady7 = at7.run();
    const auto steady3 = at3.run();
    // Only the first 12 channels are compared here and below.
    expectEqualBlocks (changing.run(), steady7, 12);

    // The change is seen by the next processBlock. That block still renders at 7 while fading out,
    // the next renders at 3 while fading in, and the third is steady.
    changing.provider.set (ParameterIds::TranscodingOrder(), 3.0f);
    const auto fadingOut = changing.run();
    const auto fadingIn = changing.run();
    const auto after = changing.run();

    EXPECT_EQ (changing.transcoder->getCurrentOrder(), 3);

    // Rendered at 7 and ramped down from full level; then rendered at 3 and ramped up from silence.
    for (int ch = 0; ch < 12; ++ch)
        for (int i = 0; i < blockSize; ++i)
        {
            // For example, i = 32 gives ramp 0.5, so both blocks are at half level. At i = 0 the
            // old order is at full level and the new one silent. The ramp never reaches 1 inside a
            // block.
            const auto ramp = (float) i / blockSize;
            EXPECT_NEAR (fadingOut.getSample (ch, i), steady7.getSample (ch, i) * (1.0f - ramp), 1e-6) << ch << " " << i;
            EXPECT_NEAR (fadingIn.getSample (ch, i), steady3.getSample (ch, i) * ramp, 1e-6) << ch << " " << i;
        }

    expectEqualBlocks (after, steady3, 12);

    // Going back up to 7 also takes two faded blocks before the third matches steady order 7.
    changing.provider.set (ParameterIds::TranscodingOrder(), 7.0f);
    changing.run();
    changing.run();
    expectEqualBlocks (changing.run(), steady7, 12);
}

TEST (AmbisonicTranscoder, channelsAboveTheLayoutAreSilent)
{
    TranscoderFixture quad (8, 7);
    const auto out = quad.run();

    // Channel 0 must carry signal, so the silence check below cannot pass on an output that is
    // silent everywhere.
    EXPECT_GT (out.getMagnitude (0, 0, blockSize), 0.0f);
    for (int ch = 4; ch < 8; ++ch)
        EXPECT_EQ (out.getMagnitude (ch, 0, blockSize), 0.0f) << ch;
}
