// Writes the binaural renderer's eight cube-corner impulse responses from a measured
// HRTF set. Usage: klv_impulse_response_generator <set.sofa> <output folder>

#include "HrtfMeasurements.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <iostream>

namespace
{

constexpr double outputRate = 192000.0;
constexpr int outputFrames = 96052;

// The earliest peak of all sixteen responses lands on this frame: room for the onset
// before it, and the latest peak (about 100 frames later) still within frame 220.
constexpr int earliestPeakFrame = 113;

struct Ears
{
    std::vector<float> left, right;
};

struct Corner
{
    const char* fileName;
    float x, y, z; // scene axes: right, front, up
};

// Cube corners in the renderer's channel order.
constexpr std::array<Corner, 8> corners {{
    { "01_FLb.wav", -1.0f,  1.0f, -1.0f },
    { "02_FRb.wav",  1.0f,  1.0f, -1.0f },
    { "03_RLb.wav", -1.0f, -1.0f, -1.0f },
    { "04_RRb.wav",  1.0f, -1.0f, -1.0f },
    { "05_FLt.wav", -1.0f,  1.0f,  1.0f },
    { "06_FRt.wav",  1.0f,  1.0f,  1.0f },
    { "07_RLt.wav", -1.0f, -1.0f,  1.0f },
    { "08_RRt.wav",  1.0f, -1.0f,  1.0f },
}};

/** Band-limited upsampling. The framework's convolution multiplies a response by
    (its rate / the processing rate) when it converts it at load, so the samples are
    scaled by the inverse ratio here: at any processing rate the filter then has the
    level of the measurement. */
std::vector<float> upsample (const std::vector<float>& input, double inputRate)
{
    const auto inputSamplesPerOutput = inputRate / outputRate;
    juce::WindowedSincInterpolator interpolator;
    const auto settle = 2 * juce::roundToInt (interpolator.getBaseLatency());

    std::vector<float> padded (input);
    padded.resize (input.size() + (size_t) settle * 2, 0.0f);

    std::vector<float> output ((size_t) ((double) (input.size() + (size_t) settle) / inputSamplesPerOutput));
    interpolator.process (inputSamplesPerOutput, padded.data(), output.data(), (int) output.size());

    juce::FloatVectorOperations::multiply (output.data(), (float) inputSamplesPerOutput, (int) output.size());
    return output;
}

size_t peakFrame (const std::vector<float>& response)
{
    const auto byMagnitude = [] (float a, float b) { return std::abs (a) < std::abs (b); };
    return (size_t) std::distance (response.begin(), std::max_element (response.begin(), response.end(), byMagnitude));
}

/** IEEE-float stereo WAV with the chunks fmt, data, JUNK and fact, in that order. */
bool writeWav (const juce::File& file, const std::vector<float>& left, const std::vector<float>& right)
{
    constexpr int channels = 2, bytesPerSample = 4, junkBytes = 28;
    constexpr int dataBytes = outputFrames * channels * bytesPerSample;
    constexpr int fmtBytes = 18;
    constexpr int riffBytes = 4 + (8 + fmtBytes) + (8 + dataBytes) + (8 + junkBytes) + (8 + 4);

    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    out.write ("RIFF", 4);  out.writeInt (riffBytes);  out.write ("WAVE", 4);

    out.write ("fmt ", 4);  out.writeInt (fmtBytes);
    out.writeShort (3); // IEEE float
    out.writeShort (channels);
    out.writeInt ((int) outputRate);
    out.writeInt ((int) outputRate * channels * bytesPerSample);
    out.writeShort (channels * bytesPerSample);
    out.writeShort (8 * bytesPerSample);
    out.writeShort (0);

    out.write ("data", 4);  out.writeInt (dataBytes);
    for (size_t frame = 0; frame < (size_t) outputFrames; ++frame)
    {
        out.writeFloat (frame < left.size()  ? left[frame]  : 0.0f);
        out.writeFloat (frame < right.size() ? right[frame] : 0.0f);
    }

    out.write ("JUNK", 4);  out.writeInt (junkBytes);  out.writeRepeatedByte (0, junkBytes);
    out.write ("fact", 4);  out.writeInt (4);          out.writeInt (outputFrames);

    out.flush();
    return out.getStatus().wasOk();
}

} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " <set.sofa> <output folder>\n";
        return 2;
    }

    try
    {
        const tessaline::HrtfMeasurements measurements (argv[1]);
        std::array<Ears, corners.size()> responses;
        auto earliestPeak = std::numeric_limits<size_t>::max();

        for (size_t k = 0; k < corners.size(); ++k)
        {
            const auto measured = measurements.getNearest (corners[k].x, corners[k].y, corners[k].z);
            std::cout << corners[k].fileName << ": measured at azimuth " << measured.azimuth
                      << ", elevation " << measured.elevation << "\n";
            responses[k] = { upsample (measured.left, measurements.getSampleRate()),
                             upsample (measured.right, measurements.getSampleRate()) };
            earliestPeak = std::min ({ earliestPeak, peakFrame (responses[k].left), peakFrame (responses[k].right) });
        }

        if (earliestPeak < (size_t) earliestPeakFrame)
            throw std::runtime_error ("the measurements start too early to align");

        // One common leading delay comes off, so the interaural delays stay as measured.
        const auto leadingDelay = (std::ptrdiff_t) (earliestPeak - (size_t) earliestPeakFrame);
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        folder.createDirectory();

        for (size_t k = 0; k < corners.size(); ++k)
        {
            for (auto* ear : { &responses[k].left, &responses[k].right })
                ear->erase (ear->begin(), ear->begin() + leadingDelay);

            if (! writeWav (folder.getChildFile (corners[k].fileName), responses[k].left, responses[k].right))
                throw std::runtime_error (std::string ("cannot write ") + corners[k].fileName);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }

    return 0;
}
