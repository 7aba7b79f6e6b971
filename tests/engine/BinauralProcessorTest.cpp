/*
 * Tests the binaural renderer, which turns eight cube-corner channels into two ears written over
 * channels 0 and 1. render() slices an input into blocks, processes each in place and appends the
 * first two channels to growing ear vectors. impulseOn, peakIndex, energyDb and maxMagnitude build
 * the inputs and measure the outputs. PreparedRenderer makes each test start with a renderer
 * already running its responses. WholeResponses convolves the full stored responses with the
 * framework's convolution engines, and serves as the reference for the renderer's cut responses.
 */
#include "BinauralRendering.h"
#include "engine/ImpulseResponseTable.h"
#include "support/BusLayouts.h"

#include <juce_audio_formats/juce_audio_formats.h>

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
    // After processing, channels 0 and 1 of the block are read back as the left and right ears.
    juce::AudioBuffer<float> block (BinauralProcessor::numCorners, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto count = juce::jmin (blockSize, input.getNumSamples() - start);
        // The last slice can be shorter than blockSize. avoidReallocating keeps the storage, and
        // not keeping old content is harmless because copyFrom then overwrites every channel.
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
    // A unit impulse at frame 0 on one corner makes each ear's output that corner's response for
    // that ear.
    input.setSample (corner, 0, 1.0f);
    return input;
}

int peakIndex (const std::vector<float>& samples)
{
    // Returns the index of the largest absolute value. On ties std::max_element gives the first
    // one, and an empty vector gives 0.
    return (int) std::distance (samples.begin(), std::max_element (samples.begin(), samples.end(),
                                [] (float a, float b) { return std::abs (a) < std::abs (b); }));
}

double energyDb (const std::vector<float>& samples, size_t from = 0)
{
    // Starting at 1e-30 keeps log10 finite: an all-silent vector gives -300 dB.
    double sum = 1.0e-30;
    for (auto i = from; i < samples.size(); ++i)
        sum += (double) samples[i] * samples[i];
    return 10.0 * std::log10 (sum);
}

float maxMagnitude (const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    // to is clamped to the size, so the default SIZE_MAX means up to the end. from is not clamped
    // and must not exceed the size.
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
        // waitForResponses fails the test if the renderer is not running its responses within the
        // patience limit.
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
        // Clears the previous corner's tail so it cannot leak into this corner's measurement.
        renderer.reset();
        const auto ears = render (renderer, impulseOn (corner, 8192), 512);
        // Even corners are expected to be heard nearer on the left, and odd corners nearer on the
        // right.
        const auto& nearEar = corner % 2 == 0 ? ears.left : ears.right;
        const auto& farEar = corner % 2 == 0 ? ears.right : ears.left;

        EXPECT_LT (peakIndex (nearEar), peakIndex (farEar));
        // The near ear must carry more than 5 dB more total energy than the far ear.
        EXPECT_GT (energyDb (nearEar), energyDb (farEar) + 5.0);
    }
}

// Peaks of the left and right response of the front-left-bottom corner, at 192 kHz.
constexpr double leftPeakAt192k = 155.0, rightPeakAt192k = 212.0;

// The expected peaks scale with the sample rate: at 48 kHz the left peak is near 155 * 48000 /
// 192000 = 38.75 and the right near 53, within 3 frames. Any added delay would shift both peaks.
TEST_F (PreparedRenderer, AddsNoLatencyAtAnyRateOrBlockSize)
{
    const std::pair<double, int> settings[] { { 48000.0, 512 }, { 48000.0, 64 }, { 44100.0, 128 }, { 96000.0, 256 } };

    for (const auto& [sampleRate, blockSize] : settings)
    {
        SCOPED_TRACE (juce::String (sampleRate) + " Hz, " + juce::String (blockSize));
        // The same renderer is prepared again for each setting and waits again for its responses
        // at the new rate.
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
    // Noise for 4096 frames, then silence for the 8192-frame response plus 4096 more frames, so
    // the end of the output lies well past the tail.
    auto input = klvtest::makeCubeNoise (noiseLength + responseLength + 4096);
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        input.clear (channel, noiseLength, input.getNumSamples() - noiseLength);

    const auto ears = render (renderer, input, 512);

    for (const auto* ear : { &ears.left, &ears.right })
    {
        // The first block after the noise stops must still ring, so the later check cannot pass on
        // an output that was silent all along. From one block past the response length on, both
        // ears must be below 1e-6.
        EXPECT_GT (maxMagnitude (*ear, noiseLength, noiseLength + 512), 1.0e-3f); // the tail still rings
        EXPECT_LT (maxMagnitude (*ear, noiseLength + responseLength + 512), 1.0e-6f);
    }
}

/** The sixteen stored responses loaded whole into engines of the framework, as the renderer
    loaded them before it cut them, and run as it runs them. */
class WholeResponses
{
public:
    // Creates one non-uniform convolution engine, with a head of 1024, for each corner and ear.
    // Each corner's stored file is read into a left and a right mono response of responseFrames
    // frames. Each response is loaded at the file's own rate, unnormalised and untrimmed. The
    // constructor then feeds silence until every engine runs the full length, and resets all
    // engines.
    WholeResponses (double sampleRate, int blockSize)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        constexpr auto frames = BinauralProcessor::responseFrames;

        for (int i = 0; i < 2 * BinauralProcessor::numCorners; ++i)
            engines.push_back (std::make_unique<juce::dsp::Convolution> (juce::dsp::Convolution::NonUniform { 1024 }));

        for (size_t corner = 0; corner < BinauralProcessor::numCorners; ++corner)
        {
            const auto& resource = tessaline::impulseResponseTable[corner];
            const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
                std::make_unique<juce::MemoryInputStream> (resource.data, (size_t) resource.size, false)));

            for (size_t ear = 0; ear < 2; ++ear)
            {
                juce::AudioBuffer<float> response (1, frames);
                // The two flags choose which channel of the file is read: the left one for ear 0,
                // the right one for ear 1.
                reader->read (&response, 0, frames, 0, ear == 0, ear == 1);

                // Engines are stored corner by corner, left ear then right, so corner 3's right
                // ear is engine 7.
                auto& engine = *engines[2 * corner + ear];
                engine.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
                engine.loadImpulseResponse (std::move (response), reader->sampleRate, juce::dsp::Convolution::Stereo::no,
                                            juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
            }

            // The length at the playback rate is recomputed for each corner from that corner's
            // file rate. For example, a file at 192 kHz played at 48 kHz gives a quarter of
            // responseFrames.
            wholeLength = juce::roundToInt (frames * sampleRate / reader->sampleRate);
        }

        // Until every engine runs its whole response, and from a clear history.
        juce::AudioBuffer<float> silence (1, blockSize), out (1, blockSize);
        // Loading counts as finished only when every engine reports its current response size
        // equal to wholeLength.
        const auto loaded = [this] { return std::all_of (engines.begin(), engines.end(),
                                                         [this] (const auto& e) { return e->getCurrentIRSize() == wholeLength; }); };

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) klvtest::patienceMilliseconds;

        while (! loaded() && juce::Time::getMillisecondCounter() < deadline)
        {
            silence.clear();
            for (auto& engine : engines)
                run (*engine, silence, out, 0, 0, blockSize);

            juce::Thread::sleep (1);
        }

        EXPECT_TRUE (loaded());

        // Clears the history built up while polling with silence, so render starts from a clear
        // state.
        for (auto& engine : engines)
            engine->reset();
    }

    // The ear vectors start zeroed at the input's length. In each block, every corner is convolved
    // with its left and right engine, and the results are summed into the ears.
    Ears render (const juce::AudioBuffer<float>& input, int blockSize)
    {
        Ears ears { std::vector<float> ((size_t) input.getNumSamples()), std::vector<float> ((size_t) input.getNumSamples()) };
        juce::AudioBuffer<float> out (1, blockSize);

        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            const auto count = juce::jmin (blockSize, input.getNumSamples() - start);

            for (int corner = 0; corner < BinauralProcessor::numCorners; ++corner)
            {
                for (int ear = 0; ear < 2; ++ear)
                {
                    run (*engines[(size_t) (2 * corner + ear)], input, out, corner, start, count);
                    juce::FloatVectorOperations::add ((ear == 0 ? ears.left : ears.right).data() + start, out.getReadPointer (0), count);
                }
            }
        }

        return ears;
    }

private:
    static void run (juce::dsp::Convolution& engine, const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& out,
                     int channel, int start, int count)
    {
        // Views one channel of the input, from start for count frames, without copying it.
        const juce::dsp::AudioBlock<const float> in (input.getArrayOfReadPointers() + channel, 1, (size_t) start, (size_t) count);
        juce::dsp::AudioBlock<float> output (out);
        // The last block may be shorter, so only the first count frames of out are written and
        // then read back.
        auto part = output.getSubBlock (0, (size_t) count);
        part.clear();
        engine.process (juce::dsp::ProcessContextNonReplacing<float> (in, part));
    }

    std::vector<std::unique_ptr<juce::dsp::Convolution>> engines;
    int wholeLength = 0;
};

TEST_F (PreparedRenderer, SoundsAsTheWholeStoredResponsesToWithinAHundredDecibelsFromItsFirstBlock)
{
    // Above 44.1 kHz the engines' stand-in responses are several frames long: the renderer
    // must not take them for its own.
    constexpr int blockSize = 512, noiseLength = 2048;

    // A fresh renderer and a fresh reference are built at each rate, both prepared for blocks of
    // 512.
    for (const auto sampleRate : { 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (juce::String (sampleRate) + " Hz");
        BinauralProcessor cut;
        cut.prepareToPlay (sampleRate, blockSize);
        klvtest::waitForResponses (cut, blockSize);
        WholeResponses whole (sampleRate, blockSize);

        // Noise plus one full response length at this rate, so the whole expected tail is
        // compared. At 96 kHz this is 2048 + responseFrames / 2.
        const auto length = noiseLength + juce::roundToInt (BinauralProcessor::responseFrames * sampleRate / 192000.0);
        auto input = klvtest::makeCubeNoise (length);
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            input.clear (channel, noiseLength, length - noiseLength);

        const auto heard = render (cut, input, blockSize);
        const auto expected = whole.render (input, blockSize);

        for (const auto& [name, h, e] : { std::tuple { "left", &heard.left, &expected.left }, std::tuple { "right", &heard.right, &expected.right } })
        {
            double signal = 0.0, error = 0.0;

            for (size_t i = 0; i < e->size(); ++i)
            {
                signal += juce::square ((double) (*e)[i]);
                error += juce::square ((double) (*h)[i] - (*e)[i]);
            }

            // Error energy relative to reference energy, in dB, summed over the noise and the
            // tail. -100 dB means the error energy is at most 1e-10 of the signal energy.
            EXPECT_LT (10.0 * std::log10 (error / signal), -100.0) << name;
        }
    }
}

// soundingLength is expected to return one past the last frame whose magnitude is at least the
// peak magnitude times 1e-6. With a peak of 1.0, 0.9e-6 at frame 90 is dropped while 2e-6 at frame
// 40 gives length 41. A peak of -0.5 sets a threshold of 5e-7, so 6e-7 at frame 40 is kept.
TEST (BinauralProcessor, AResponseIsCutAfterItsLastFrameWithinAHundredAndTwentyDecibelsOfItsPeak)
{
    struct Case { const char* what; std::vector<std::pair<int, float>> frames; int length; };
    const Case cases[] = {
        { "silence after the peak", { { 10, 0.5f } }, 11 },
        { "a negative peak counts by its size", { { 3, -0.5f }, { 40, 6.0e-7f } }, 41 },
        { "a frame just under -120 dB is cut", { { 3, 1.0f }, { 40, 2.0e-6f }, { 90, 0.9e-6f } }, 41 },
        { "a frame at the end is kept", { { 0, 1.0f }, { 99, 1.1e-6f } }, 100 },
    };

    for (const auto& c : cases)
    {
        std::vector<float> response (100, 0.0f);
        for (const auto& [frame, value] : c.frames)
            response[(size_t) frame] = value;

        EXPECT_EQ (BinauralProcessor::soundingLength (response.data(), (int) response.size()), c.length) << c.what;
    }
}

TEST_F (PreparedRenderer, ResetClearsTheHistory)
{
    prepare (48000.0, 512);
    render (renderer, klvtest::makeCubeNoise (4096), 512);

    // After reset, silence must come out as exact zeros, so none of the noise history may remain.
    renderer.reset();
    juce::AudioBuffer<float> silence (BinauralProcessor::numCorners, 4096);
    silence.clear();
    const auto ears = render (renderer, silence, 512);

    EXPECT_EQ (maxMagnitude (ears.left), 0.0f);
    EXPECT_EQ (maxMagnitude (ears.right), 0.0f);
}

// Blocks of 512 sent to a renderer prepared for 64 must match the same input sent in blocks of 64
// to a second renderer. Both start from a reset history.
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

// While it is not ready, a new renderer must give exact silence on both ears. From its first ready
// block on, it must match a ready reference that is reset at that block. Channels 2 and up must
// pass through unchanged throughout.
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

    // Stops after 8 convolved blocks, or after 10000 blocks if the renderer never gets ready; in
    // that case the final check fails.
    for (int index = 0; convolvedBlocks < 8 && index < 10000; ++index)
    {
        SCOPED_TRACE (index);
        // The block index is used as the seed, so every block's noise is different.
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
    // Only 8 inputs with 2 outputs is accepted; fewer or more channels on either side is rejected.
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
