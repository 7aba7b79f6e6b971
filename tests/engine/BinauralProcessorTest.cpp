#include "BinauralRendering.h"
#include "support/BusLayouts.h"

#include <gtest/gtest.h>

namespace
{

using tessaline::BinauralProcessor;

struct Ears
{
    std::vector<float> left, right;
};

/** Renders the cube input in blocks of blockSize and collects the two ears. */
Ears render (BinauralProcessor& renderer, const juce::AudioBuffer<float>& input, int blockSize)
{
    Ears ears;
    juce::AudioBuffer<float> block (BinauralProcessor::numCorners, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto count = juce::jmin (blockSize, input.getNumSamples() - start);
        block.setSize (BinauralProcessor::numCorners, count, false, false, true);
        for (int channel = 0; channel < BinauralProcessor::numCorners; ++channel)
            block.copyFrom (channel, 0, input, channel, start, count);

        renderer.processBlock (block, midi);
        ears.left.insert (ears.left.end(), block.getReadPointer (0), block.getReadPointer (0) + count);
        ears.right.insert (ears.right.end(), block.getReadPointer (1), block.getReadPointer (1) + count);
    }
    return ears;
}

juce::AudioBuffer<float> impulseOn (int corner, int numSamples)
{
    juce::AudioBuffer<float> input (BinauralProcessor::numCorners, numSamples);
    input.clear();
    input.setSample (corner, 0, 1.0f);
    return input;
}

int peakIndex (const std::vector<float>& samples)
{
    return (int) std::distance (samples.begin(), std::max_element (samples.begin(), samples.end(),
                                [] (float a, float b) { return std::abs (a) < std::abs (b); }));
}

double energyDb (const std::vector<float>& samples, size_t from = 0)
{
    double sum = 1.0e-30;
    for (auto i = from; i < samples.size(); ++i)
        sum += (double) samples[i] * samples[i];
    return 10.0 * std::log10 (sum);
}

float maxMagnitude (const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    const auto end = samples.begin() + (std::ptrdiff_t) std::min (to, samples.size());
    float peak = 0.0f;
    for (auto i = samples.begin() + (std::ptrdiff_t) from; i < end; ++i)
        peak = std::max (peak, std::abs (*i));
    return peak;
}

struct PreparedRenderer : ::testing::Test
{
    void prepare (double sampleRate, int blockSize)
    {
        renderer.prepareToPlay (sampleRate, blockSize);
        klvtest::waitForResponses (renderer, blockSize);
    }

    BinauralProcessor renderer;
};

TEST_F (PreparedRenderer, EachCornerReachesItsOwnSideEarlierAndLouder)
{
    prepare (48000.0, 512);

    for (int corner = 0; corner < BinauralProcessor::numCorners; ++corner)
    {
        SCOPED_TRACE (corner);
        renderer.reset();
        const auto ears = render (renderer, impulseOn (corner, 8192), 512);
        const auto& nearEar = corner % 2 == 0 ? ears.left : ears.right;
        const auto& farEar = corner % 2 == 0 ? ears.right : ears.left;

        EXPECT_LT (peakIndex (nearEar), peakIndex (farEar));
        EXPECT_GT (energyDb (nearEar), energyDb (farEar) + 5.0);
    }
}

// Peaks of the left and right response of the front-left-bottom corner, at 192 kHz.
constexpr double leftPeakAt192k = 155.0, rightPeakAt192k = 212.0;

TEST_F (PreparedRenderer, AddsNoLatencyAtAnyRateOrBlockSize)
{
    const std::pair<double, int> settings[] { { 48000.0, 512 }, { 48000.0, 64 }, { 44100.0, 128 }, { 96000.0, 256 } };

    for (const auto& [sampleRate, blockSize] : settings)
    {
        SCOPED_TRACE (juce::String (sampleRate) + " Hz, " + juce::String (blockSize));
        prepare (sampleRate, blockSize);
        EXPECT_EQ (renderer.getLatencySamples(), 0);

        const auto ears = render (renderer, impulseOn (0, 4096), blockSize);
        EXPECT_NEAR (peakIndex (ears.left), leftPeakAt192k * sampleRate / 192000.0, 3.0);
        EXPECT_NEAR (peakIndex (ears.right), rightPeakAt192k * sampleRate / 192000.0, 3.0);
    }
}

TEST_F (PreparedRenderer, SilenceGivesSilenceOnceTheHistoryRunsOut)
{
    prepare (48000.0, 512);
    constexpr int noiseLength = 4096, responseLength = 8192; // 32768 frames at 192 kHz, at 48 kHz
    auto input = klvtest::makeCubeNoise (noiseLength + responseLength + 4096);
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        input.clear (channel, noiseLength, input.getNumSamples() - noiseLength);

    const auto ears = render (renderer, input, 512);

    for (const auto* ear : { &ears.left, &ears.right })
    {
        EXPECT_GT (maxMagnitude (*ear, noiseLength, noiseLength + 512), 1.0e-3f); // the tail still rings
        EXPECT_LT (maxMagnitude (*ear, noiseLength + responseLength + 512), 1.0e-6f);
    }
}

TEST_F (PreparedRenderer, ResetClearsTheHistory)
{
    prepare (48000.0, 512);
    render (renderer, klvtest::makeCubeNoise (4096), 512);

    renderer.reset();
    juce::AudioBuffer<float> silence (BinauralProcessor::numCorners, 4096);
    silence.clear();
    const auto ears = render (renderer, silence, 512);

    EXPECT_EQ (maxMagnitude (ears.left), 0.0f);
    EXPECT_EQ (maxMagnitude (ears.right), 0.0f);
}

TEST_F (PreparedRenderer, RendersBlocksLongerThanPreparedWhole)
{
    prepare (48000.0, 64);
    BinauralProcessor reference;
    reference.prepareToPlay (48000.0, 64);
    klvtest::waitForResponses (reference, 64);
    renderer.reset();
    reference.reset();

    const auto input = klvtest::makeCubeNoise (2048);
    const auto whole = render (renderer, input, 512);
    const auto sliced = render (reference, input, 64);

    for (size_t i = 0; i < whole.left.size(); ++i)
    {
        ASSERT_NEAR (whole.left[i], sliced.left[i], 1.0e-5f) << i;
        ASSERT_NEAR (whole.right[i], sliced.right[i], 1.0e-5f) << i;
    }
}

TEST (BinauralProcessor, NewRendererIsSilentUntilItPlaysOnlyConvolvedSound)
{
    constexpr int blockSize = 512;
    BinauralProcessor reference;
    reference.prepareToPlay (48000.0, blockSize);
    klvtest::waitForResponses (reference, blockSize);

    BinauralProcessor renderer;
    renderer.prepareToPlay (48000.0, blockSize);
    juce::MidiBuffer midi;
    int convolvedBlocks = 0;

    for (int index = 0; convolvedBlocks < 8 && index < 10000; ++index)
    {
        SCOPED_TRACE (index);
        auto block = klvtest::makeCubeNoise (blockSize, index);
        const auto input = block;
        renderer.processBlock (block, midi);

        for (int channel = 2; channel < BinauralProcessor::numCorners; ++channel)
            ASSERT_TRUE (std::equal (block.getReadPointer (channel), block.getReadPointer (channel) + blockSize,
                                     input.getReadPointer (channel))) << "channel " << channel << " was changed";

        if (! renderer.isReadyToSound())
        {
            ASSERT_EQ (block.getMagnitude (0, 0, blockSize), 0.0f);
            ASSERT_EQ (block.getMagnitude (1, 0, blockSize), 0.0f);
            juce::Thread::sleep (1);
            continue;
        }

        // From its first sound on, the new renderer matches one that had its responses
        // all along and started from a clear history at the same block.
        if (convolvedBlocks++ == 0)
            reference.reset();

        auto expected = input;
        reference.processBlock (expected, midi);
        for (int ear = 0; ear < 2; ++ear)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (block.getSample (ear, i), expected.getSample (ear, i), 1.0e-5f);
    }

    EXPECT_EQ (convolvedBlocks, 8);
}

TEST (BinauralProcessor, AcceptsEightCubeChannelsInAndTwoOutOnly)
{
    const struct { int inputs, outputs; bool supported; } cases[] {
        { 8, 2, true }, { 8, 1, false }, { 8, 8, false }, { 2, 2, false }, { 12, 2, false },
    };
    BinauralProcessor renderer;

    for (const auto& c : cases)
    {
        const auto layout = klvtest::discreteLayout (c.inputs, c.outputs);
        EXPECT_EQ (renderer.checkBusesLayoutSupported (layout), c.supported) << c.inputs << " in, " << c.outputs << " out";
    }
}

} // namespace
