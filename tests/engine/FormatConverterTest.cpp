/*
 * Feeds one constant frame per channel through the FuMa-to-ACN conversion and checks where each
 * channel lands and with what weight. It also covers two other conversion types and a block too
 * short for its order.
 */
#include "engine/FormatConverter.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    // Each channel holds its value in both of its two samples, so every check can read either
    // sample; the buffer is converted in place and returned.
    juce::AudioBuffer<float> convert (int type, std::initializer_list<float> frame)
    {
        juce::AudioBuffer<float> buffer ((int) frame.size(), 2);
        int channel = 0;
        for (auto value : frame)
        {
            buffer.setSample (channel, 0, value);
            buffer.setSample (channel++, 1, value);
        }

        FormatConverter converter;
        converter.setConversionType (type);
        juce::MidiBuffer midi;
        converter.processBlock (buffer, midi);
        return buffer;
    }
}

TEST (FormatConverter, firstOrderFuMaBecomesAcnSn3d)
{
    const auto out = convert (FormatConverter::fumaToAcn, { 1.0f, 0.5f, 0.25f, 0.125f });
    // W is scaled by 1.4142135 and the rest are reordered: ACN 1 takes FuMa 2 (0.25), ACN 2 takes
    // FuMa 3 (0.125) and ACN 3 takes FuMa 1 (0.5).
    const float expected[] = { 1.4142135f, 0.25f, 0.125f, 0.5f };

    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ (out.getSample (ch, i), expected[ch]) << ch;
}

TEST (FormatConverter, routeTableOfThirdOrder)
{
    // FuMa channel k carries k + 1, so each ACN output shows its source and weight.
    const struct { int acn, fuma; float gain; } routes[] = {
        { 0, 0, 1.4142135f }, { 1, 2, 1 }, { 2, 3, 1 }, { 3, 1, 1 }, { 4, 8, 0.8660254f }, { 5, 6, 0.8660254f },
        { 6, 4, 1 }, { 7, 5, 0.8660254f }, { 8, 7, 0.8660254f }, { 9, 15, 0.7905694f }, { 10, 13, 0.7453560f },
        { 11, 11, 0.8432741f }, { 12, 9, 1 }, { 13, 10, 0.8432741f }, { 14, 12, 0.7453560f }, { 15, 14, 0.7905694f },
    };

    const auto out = convert (FormatConverter::fumaToAcn, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });

    for (const auto& r : routes)
        EXPECT_NEAR (out.getSample (r.acn, 1), (float) (r.fuma + 1) * r.gain, 1e-5) << r.acn;
}

TEST (FormatConverter, otherTypesAndShortBlocks)
{
    // Conversion types 0 and 1 leave these four channels as they came in.
    for (int type : { 0, 1 })
    {
        const auto out = convert (type, { 1, 2, 3, 4 });
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ (out.getSample (ch, 0), (float) (ch + 1)) << type;
    }

    // Five channels cut the second order: routes without a source come out silent.
    const auto out = convert (FormatConverter::fumaToAcn, { 1, 2, 3, 4, 5 });
    EXPECT_FLOAT_EQ (out.getSample (3, 0), 2.0f);
    EXPECT_EQ (out.getSample (4, 0), 0.0f);
}
