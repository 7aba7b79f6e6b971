#include "engine/MatrixMix.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

using namespace tessaline;

namespace
{
    // A product of numOutputs x numInputs with distinct gains and signals, checked against the
    // plain sum taken in the same order, so every sample must match exactly.
    struct Product
    {
        int numInputs, numOutputs, numSamples;
        juce::AudioBuffer<float> signals;
        std::vector<float> gains;   // gain (o, c) at c * numOutputs + o, as a decoder stores it

        Product (int inputs, int outputs, int samples)
            : numInputs (inputs), numOutputs (outputs), numSamples (samples),
              signals (juce::jmax (inputs, outputs), samples + 3), gains ((size_t) (inputs * outputs))
        {
            juce::Random random (inputs * 1000 + outputs * 10 + samples);

            for (int c = 0; c < signals.getNumChannels(); ++c)
                for (int i = 0; i < signals.getNumSamples(); ++i)
                    signals.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

            for (auto& g : gains)
                g = random.nextFloat() - 0.5f;
        }

        float expected (int o, int i, int offset) const
        {
            float sum = 0.0f;

            for (int c = 0; c < numInputs; ++c)
                sum += gains[(size_t) (c * numOutputs + o)] * signals.getSample (c, offset + i);

            return sum;
        }
    };
}

TEST (MatrixMix, matchesThePlainSumOnEveryLengthAndAlignment)
{
    const struct { int inputs, outputs, samples, offset; } cases[] = {
        { 64, 24, 512, 0 },   // seventh order to 22.2
        { 15, 15, 64, 0 },    // one order of the rotator
        { 4, 6, 37, 1 },      // runs plus a tail, off the SIMD boundary
        { 9, 8, 31, 3 },      // shorter than one run
        { 1, 1, 1, 0 },
        { 0, 3, 40, 0 },      // no inputs: silence
    };

    for (const auto& c : cases)
    {
        Product product (c.inputs, c.outputs, c.samples);
        juce::AudioBuffer<float> out (c.outputs, c.samples);
        std::vector<const float*> inputs;

        for (int ch = 0; ch < c.inputs; ++ch)
            inputs.push_back (product.signals.getReadPointer (ch, c.offset));

        mixMatrix (inputs.data(), c.inputs, out.getArrayOfWritePointers(), c.outputs, product.gains.data(),
                   (size_t) c.outputs, 1, c.samples);

        for (int o = 0; o < c.outputs; ++o)
            for (int i = 0; i < c.samples; ++i)
                ASSERT_EQ (out.getSample (o, i), product.expected (o, i, c.offset))
                    << c.inputs << " x " << c.outputs << " output " << o << " sample " << i;
    }
}

TEST (MatrixMix, overwritesItsOwnInputsWithTheProductWithoutAllocating)
{
    // Row-major gains, as the rotator stores each order's block: gain (o, c) at o * size + c.
    for (const auto size : { 3, 15 })
    {
        Product product (size, size, 100);
        std::vector<float> rowMajor ((size_t) (size * size));

        for (int o = 0; o < size; ++o)
            for (int c = 0; c < size; ++c)
                rowMajor[(size_t) (o * size + c)] = product.gains[(size_t) (c * size + o)];

        auto block = product.signals;
        const auto allocations = klvtest::countAllocations ([&]
        {
            mixMatrix (block.getArrayOfReadPointers(), size, block.getArrayOfWritePointers(), size, rowMajor.data(), 1,
                       (size_t) size, 100);
        });

        EXPECT_EQ (allocations, klvtest::AllocationCount {});

        for (int o = 0; o < size; ++o)
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ (block.getSample (o, i), product.expected (o, i, 0)) << "output " << o << " sample " << i;
    }
}
