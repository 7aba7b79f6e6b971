/*
 * Checks the eight embedded corner impulse responses, stereo 32-bit float WAV files at 192 kHz.
 * The tests cover their exact byte and chunk layout, that the ear nearer the source answers
 * earlier and louder, and that each left corner mirrors its right partner with the ears swapped.
 * They also check that, once the framework's convolution resamples a response to 48 kHz, its
 * spectrum stays within a few dB of the nearest measured response in the HRTF set.
 */
#include "HrtfMeasurements.h"
#include "engine/ImpulseResponseTable.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <complex>

namespace
{

using tessaline::impulseResponseTable;

// At 8 bytes per stereo frame the data chunk holds 96052 × 8 = 768416 bytes.
constexpr int fileFrames = 96052;
constexpr double fileRate = 192000.0;

// The scene direction to look up, and the azimuth and elevation the nearest measurement must have;
// the signs differ, so x = 1 (right) pairs with azimuth -45.
struct CornerCase
{
    const char* name;
    float x, y, z;          // scene direction: right, front, up
    float setAzimuth;       // the measurement set's azimuth: positive to the left
    float setElevation;
};

// The measured directions nearest to the cube corners.
const CornerCase corners[] {
    { "BFL", -1,  1, -1,   45, -40 },
    { "BFR",  1,  1, -1,  -45, -40 },
    { "BRL", -1, -1, -1,  135, -40 },
    { "BRR",  1, -1, -1, -135, -40 },
    { "TFL", -1,  1,  1,   45,  40 },
    { "TFR",  1,  1,  1,  -45,  40 },
    { "TRL", -1, -1,  1,  135,  40 },
    { "TRR",  1, -1,  1, -135,  40 },
};

// The table lists each left corner just before its right partner, so even indices are left.
bool isLeftCorner (size_t corner) { return corner % 2 == 0; }

juce::AudioBuffer<float> readResponse (size_t corner)
{
    juce::WavAudioFormat wav;
    const auto& resource = impulseResponseTable[corner];
    // The reader takes ownership of the stream, and the stream reads the table's bytes in place.
    const std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (
        new juce::MemoryInputStream (resource.data, (size_t) resource.size, false), true));

    juce::AudioBuffer<float> buffer (2, fileFrames);
    if (reader == nullptr || ! reader->read (&buffer, 0, fileFrames, 0, true, true))
        ADD_FAILURE() << "cannot read corner " << corner;
    return buffer;
}

int peakFrame (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* samples = buffer.getReadPointer (channel);
    // Compares magnitudes, so a negative peak counts too; of equal peaks the first is taken.
    const auto* peak = std::max_element (samples, samples + buffer.getNumSamples(),
                                         [] (float a, float b) { return std::abs (a) < std::abs (b); });
    return (int) (peak - samples);
}

double energyDb (const float* samples, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += (double) samples[i] * samples[i];
    // A silent buffer gives minus infinity.
    return 10.0 * std::log10 (sum);
}

struct Chunk
{
    std::string id;
    juce::uint32 size;
    int offset;
};

std::vector<Chunk> readChunks (const char* data, int size)
{
    std::vector<Chunk> chunks;
    // Chunks start after the 12 bytes of RIFF header and WAVE id; each has an 8-byte id and size,
    // and an odd size is padded by one byte. For example, fmt of size 18 at 12 puts the next chunk
    // at 12 + 8 + 18 = 38.
    for (int offset = 12; offset + 8 <= size;)
    {
        const auto chunkSize = (juce::uint32) juce::ByteOrder::littleEndianInt (data + offset + 4);
        chunks.push_back ({ std::string (data + offset, 4), chunkSize, offset + 8 });
        offset += 8 + (int) chunkSize + (int) (chunkSize & 1);
    }
    return chunks;
}

TEST (ImpulseResponseFiles, HaveTheExactSizeAndChunkLayout)
{
    for (size_t corner = 0; corner < impulseResponseTable.size(); ++corner)
    {
        SCOPED_TRACE (corners[corner].name);
        const auto& resource = impulseResponseTable[corner];
        // 12 + (8 + 18) + (8 + 768416) + (8 + 28) + (8 + 4) = 768510 bytes, with no room for other
        // chunks.
        ASSERT_EQ (resource.size, 768510);
        EXPECT_EQ (std::string (resource.data, 4), "RIFF");
        // The RIFF size counts every byte after its first 8.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (resource.data + 4), 768510u - 8u);
        EXPECT_EQ (std::string (resource.data + 8, 4), "WAVE");

        const auto chunks = readChunks (resource.data, resource.size);
        ASSERT_EQ (chunks.size(), 4u);
        const std::pair<const char*, juce::uint32> expected[] {
            { "fmt ", 18 }, { "data", fileFrames * 8 }, { "JUNK", 28 }, { "fact", 4 }
        };
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (chunks[i].id, expected[i].first);
            EXPECT_EQ (chunks[i].size, expected[i].second);
        }

        const auto* fmt = resource.data + chunks[0].offset;
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (fmt), 3);          // IEEE float
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (fmt + 2), 2);      // channels
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (fmt + 4), 192000u);
        // Byte rate: 192000 frames a second at 8 bytes each.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (fmt + 8), 192000u * 8u);
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (fmt + 12), 8);     // block align
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (fmt + 14), 32);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (resource.data + chunks[3].offset), (juce::uint32) fileFrames);
    }
}

TEST (ImpulseResponseFiles, NearEarIsEarlierAndStrongerAndEveryPeakIsEarly)
{
    for (size_t corner = 0; corner < impulseResponseTable.size(); ++corner)
    {
        SCOPED_TRACE (corners[corner].name);
        const auto response = readResponse (corner);
        // Channel 0 is the left ear, nearer the left corners.
        const auto nearEar = isLeftCorner (corner) ? 0 : 1;
        const auto farEar = 1 - nearEar;

        // 220 frames at 192 kHz is about 1.15 ms.
        EXPECT_LT (peakFrame (response, 0), 220);
        EXPECT_LT (peakFrame (response, 1), 220);
        // The far ear peaks at least 20 frames (about 0.1 ms) later and holds at least 5 dB less
        // energy.
        EXPECT_LT (peakFrame (response, nearEar) + 20, peakFrame (response, farEar));
        EXPECT_GT (energyDb (response.getReadPointer (nearEar), fileFrames),
                   energyDb (response.getReadPointer (farEar), fileFrames) + 5.0);
    }
}

TEST (ImpulseResponseFiles, LeftAndRightCornersAreMirrorImages)
{
    for (size_t left = 0; left < impulseResponseTable.size(); left += 2)
    {
        SCOPED_TRACE (corners[left].name);
        const auto a = readResponse (left), b = readResponse (left + 1);

        for (int ear = 0; ear < 2; ++ear)
        {
            juce::AudioBuffer<float> difference (1, fileFrames);
            difference.copyFrom (0, 0, a, ear, 0, fileFrames);
            // The left corner's ear minus the right corner's opposite ear; the residual must lie
            // 20 dB below the original.
            difference.addFrom (0, 0, b, 1 - ear, 0, fileFrames, -1.0f);
            EXPECT_LT (energyDb (difference.getReadPointer (0), fileFrames),
                       energyDb (a.getReadPointer (ear), fileFrames) - 20.0);
        }
    }
}

// |H(f)|² in dB of a response at a sample rate.
double powerDb (const float* response, int length, double sampleRate, double frequency)
{
    std::complex<double> sum;
    // One bin of a direct Fourier transform at any frequency: each sample is multiplied by a unit
    // phasor that turns by 2πf/fs per sample, and the squared magnitude gives the power.
    const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
    auto phase = std::complex<double> (1.0);
    for (int n = 0; n < length; ++n, phase *= step)
        sum += (double) response[n] * phase;
    return 10.0 * std::log10 (std::norm (sum));
}

/** The response of one ear as the framework's convolution runs it at 48 kHz. */
std::vector<float> convolutionAt48k (const juce::AudioBuffer<float>& file, int ear)
{
    constexpr int blockSize = 512, length = 8192;
    juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { 1024 } };
    convolution.prepare ({ 48000.0, blockSize, 1 });

    juce::AudioBuffer<float> response (1, 32768);
    // Only the first 32768 of the 96052 frames, about 0.17 s at 192 kHz, go to the convolution.
    response.copyFrom (0, 0, file, ear, 0, 32768);
    // Passing the file's rate makes the convolution resample to 48 kHz; with no trimming or
    // normalising the level is kept, which the level comparison needs.
    convolution.loadImpulseResponse (std::move (response), fileRate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    juce::AudioBuffer<float> block (1, blockSize);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) klvtest::patienceMilliseconds;

    // The response loads on a background thread; silent blocks are processed until it is in use or
    // the patience runs out.
    while (convolution.getCurrentIRSize() <= 1 && juce::Time::getMillisecondCounter() < deadline)
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        juce::Thread::sleep (1);
    }
    // Clears what the silent blocks left, so the impulse meets an empty state.
    convolution.reset();

    std::vector<float> output;
    // Sixteen blocks of 512 give 8192 samples, with a unit impulse at the very first sample.
    for (int start = 0; start < length; start += blockSize)
    {
        block.clear();
        if (start == 0)
            block.setSample (0, 0, 1.0f);
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
    }
    return output;
}

TEST (ImpulseResponseFiles, ComeFromTheNearestMeasurementAtItsLevelOnceConverted)
{
    const tessaline::HrtfMeasurements measurements (KLV_KEMAR_SOFA);

    for (size_t corner = 0; corner < impulseResponseTable.size(); ++corner)
    {
        const auto& expected = corners[corner];
        SCOPED_TRACE (expected.name);
        const auto measured = measurements.getNearest (expected.x, expected.y, expected.z);
        // remainder wraps the difference into ±180 degrees, so 315 against -45 counts as zero.
        EXPECT_NEAR (std::remainder (measured.azimuth - expected.setAzimuth, 360.0f), 0.0f, 1.0f);
        EXPECT_NEAR (measured.elevation, expected.setElevation, 1.0f);

        const auto file = readResponse (corner);
        for (int ear = 0; ear < 2; ++ear)
        {
            const auto& raw = ear == 0 ? measured.left : measured.right;
            const auto converted = convolutionAt48k (file, ear);
            double meanDifference = 0.0;
            int count = 0;

            // Frequencies 200, 250, 312.5 and so on, growing by 1.25 while below 12 kHz: 19 of
            // them.
            for (double frequency = 200.0; frequency < 12000.0; frequency *= 1.25, ++count)
            {
                // Each side at its own sample rate, so the same frequency is compared.
                const auto difference = powerDb (converted.data(), (int) converted.size(), 48000.0, frequency)
                                        - powerDb (raw.data(), (int) raw.size(), measurements.getSampleRate(), frequency);
                EXPECT_NEAR (difference, 0.0, 3.0) << "at " << frequency << " Hz, ear " << ear;
                meanDifference += difference;
            }

            EXPECT_NEAR (meanDifference / count, 0.0, 1.0) << "ear " << ear;
        }
    }
}

} // namespace
