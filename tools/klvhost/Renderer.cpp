/*
 * Drives a plug-in instance through an offline render. settle first probes it with quiet noise
 * until its output has sounded long enough, then feeds silence until it rests, pumping the message
 * loop at real-time pace through the shared unpacedMilliseconds remainder. render then reads the
 * input block by block, applies timed parameter changes, processes each block, adds it to the
 * statistics and writes it to a 32-bit float WAV file. Both drivers, the plain loop and
 * AutomationSoak, go through the same renderBlock lambda. The result object reports the file, the
 * format, the statistics and whether the plug-in sounded.
 */
#include "klvhost/Renderer.h"

#include "klvhost/AutomationSoak.h"
#include "klvhost/InputSource.h"
#include "klvhost/ParameterControl.h"
#include "klvhost/RenderStatistics.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tessaline::host
{

namespace
{
    // Creates the parent directory and removes any existing file before opening the stream, so the
    // WAV is written into an empty file.
    std::unique_ptr<juce::AudioFormatWriter> createFloatWavWriter (const juce::File& file, double sampleRate, int numChannels)
    {
        if (! file.getParentDirectory().createDirectory() || (file.exists() && ! file.deleteFile()))
            throw HostError ("cannot write " + file.getFullPathName());

        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            throw HostError ("cannot write " + file.getFullPathName());

        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate,
                                                                                                 (unsigned int) numChannels,
                                                                                                 32, {}, 0));
        if (writer == nullptr)
            throw HostError ("cannot write a " + juce::String (numChannels) + "-channel WAV file");

        stream.release(); // the writer owns it now
        return writer;
    }
}

void Renderer::runMessagesForOneBlock (int numSamples)
{
    // The loop runs in whole milliseconds: blocks shorter than that run it once they add up to one.
    unpacedMilliseconds += 1000.0 * numSamples / settings.sampleRate;
    // The fraction carries over between calls. At 48000 Hz a 32-sample block adds about 0.667 ms,
    // so the first block runs nothing and the second runs 1 ms (1.333 truncated), leaving 0.333.
    const auto milliseconds = (int) unpacedMilliseconds;

    if (milliseconds > 0)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        unpacedMilliseconds -= milliseconds;
    }
}

// Processes one block with an empty MIDI buffer. Sound means that some main-bus output channel has
// a min/max range other than the empty (0, 0) one, that is, some non-zero sample within the first
// numSamples.
bool Renderer::playAndHear (juce::AudioBuffer<float>& buffer, int numSamples)
{
    juce::MidiBuffer midi;
    processing.process (buffer, midi);

    for (int channel = 0; channel < instance.getMainBusNumOutputChannels(); ++channel)
        if (buffer.findMinMax (channel, 0, numSamples) != juce::Range<float>())
            return true;

    return false;
}

bool Renderer::settle (juce::AudioBuffer<float>& buffer)
{
    const auto blockSize = settings.blockSize;
    const auto started = juce::Time::getMillisecondCounter();
    // Both phases share one budget measured from entry, so the rest phase only gets what the probe
    // left of the 60 seconds.
    const auto patienceLeft = [started] { return juce::Time::getMillisecondCounter() - started < (juce::uint32) patienceMilliseconds; };
    buffer.setSize (buffer.getNumChannels(), blockSize, false, false, true);

    // Fixed seed, so every render probes with the same noise sequence, within ±0.1.
    juce::Random noise (1);
    const auto soundingLongEnough = (juce::int64) (soundingSeconds * settings.sampleRate);
    juce::int64 soundingSamples = 0;

    // Real-time pace while the plug-in's message thread builds the chain; once it sounds, its
    // fade-in runs by the samples.
    while (soundingSamples < soundingLongEnough && patienceLeft())
    {
        buffer.clear();

        for (int channel = 0; channel < instance.getMainBusNumInputChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.1f * (noise.nextFloat() * 2.0f - 1.0f));

        // Any silent block restarts the count, so the output must sound for consecutive samples:
        // at 48 kHz that is 4800, e.g. 19 blocks of 256.
        soundingSamples = playAndHear (buffer, blockSize) ? soundingSamples + blockSize : 0;

        if (soundingSamples == 0)
            runMessagesForOneBlock (blockSize);
    }

    const auto sounded = soundingSamples >= soundingLongEnough;
    const auto silenceFrom = juce::Time::getMillisecondCounter();
    auto resting = false;

    // Ends only when the latest block was silent and at least settleMilliseconds have passed since
    // this phase began, or when patience runs out; a sounding block keeps it going past the settle
    // time.
    while ((! resting || juce::Time::getMillisecondCounter() - silenceFrom < (juce::uint32) settings.settleMilliseconds) && patienceLeft())
    {
        buffer.clear();
        resting = ! playAndHear (buffer, blockSize);
        runMessagesForOneBlock (blockSize);
    }

    // Reflects only the probe phase; the rest phase never changes it.
    return sounded;
}

// Applies changes in list order, advancing nextChange past each one, so a change is reached only
// once every earlier entry is due. A change is due when its time, rounded to a sample, lies before
// the block's end. At 48 kHz a change at 10 ms is sample 480: the 256-sample block at 0 stops
// there, and the block at 256 (ending 512) applies it.
void Renderer::applyChangesDue (juce::int64 position, int numSamples, size_t& nextChange)
{
    for (; nextChange < settings.changes.size(); ++nextChange)
    {
        const auto& change = settings.changes[nextChange];

        if ((juce::int64) std::llround (change.milliseconds * settings.sampleRate / 1000.0) >= position + numSamples)
            break;

        ParameterControl (instance).setFromText (change.assignment);
    }
}

juce::var Renderer::render (const juce::File& output)
{
    const auto numInputs = instance.getMainBusNumInputChannels();
    const auto numOutputs = instance.getMainBusNumOutputChannels();

    if (numOutputs == 0)
        throw HostError ("the plug-in has no output channels to render");

    auto input = InputSource::open (settings, numInputs);
    auto writer = createFloatWavWriter (output, settings.sampleRate, numOutputs);

    // Sized for the wider of the total input and output channel counts and for the largest block,
    // so setSize in renderBlock can shrink it with avoidReallocating set.
    juce::AudioBuffer<float> buffer (std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()),
                                     settings.largestBlock());
    juce::MidiBuffer midi;
    RenderStatistics statistics (numOutputs);

    // Prepared before settle, because settle already processes blocks.
    processing.prepare (settings.sampleRate, settings.blockSize);
    const auto settled = settle (buffer);

    const auto length = input->getLengthInSamples();
    size_t nextChange = 0, blockIndex = 0;

    // Reads the next block at position, sized by the block-size sequence but cut to the samples
    // left, and returns the processed buffer. numSamples is written back so the caller can
    // advance. blockIndex steps once per call, so block sizes follow the call order.
    const auto renderBlock = [&] (juce::int64 position, int& numSamples) -> const juce::AudioBuffer<float>&
    {
        numSamples = (int) std::min ((juce::int64) settings.sizeOfBlock (blockIndex++), length - position);
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        buffer.clear();
        input->read (buffer, numInputs, numSamples, position);

        applyChangesDue (position, numSamples, nextChange);
        midi.clear();
        processing.process (buffer, midi);

        // The message loop runs during the render only when there are timed changes, so the
        // plug-in can react to them at block pace.
        if (! settings.changes.empty())
            runMessagesForOneBlock (numSamples);

        statistics.add (buffer, numSamples);

        // Only the first numOutputs channels go to the file, though the buffer may hold more.
        if (! writer->writeFromFloatArrays (buffer.getArrayOfReadPointers(), numOutputs, numSamples))
            throw HostError ("cannot write " + output.getFullPathName());

        return buffer;
    };

    juce::var automation;

    if (settings.automation.has_value())
    {
        automation = AutomationSoak (instance, *settings.automation, settings.sampleRate, settings.largestBlock()).run (length, renderBlock);
    }
    else
    {
        // The last block is cut to end exactly at length; with a length of zero nothing is
        // rendered.
        for (juce::int64 position = 0; position < length;)
        {
            int numSamples = 0;
            renderBlock (position, numSamples);
            position += numSamples;
        }
    }

    instance.releaseResources();
    // Destroying the writer finishes the WAV file before the result naming it is returned.
    writer.reset();

    auto* result = new juce::DynamicObject();
    result->setProperty ("file", output.getFullPathName());
    result->setProperty ("input", input->describe());
    result->setProperty ("sampleRate", settings.sampleRate);
    result->setProperty ("blockSize", settings.blockSize);

    if (! settings.blockSizes.empty())
    {
        juce::Array<juce::var> sizes;
        for (auto size : settings.blockSizes)
            sizes.add (size);

        result->setProperty ("blockSizes", sizes);
    }

    result->setProperty ("inputChannels", numInputs);
    result->setProperty ("outputChannels", numOutputs);
    result->setProperty ("samples", length);
    result->setProperty ("settled", settled);
    result->setProperty ("statistics", statistics.toVar());
    processing.describeIn (*result);

    if (settings.automation.has_value())
        result->setProperty ("automation", automation);

    return result;
}

} // namespace tessaline::host
