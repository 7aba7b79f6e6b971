/*
 * Plays one plug-in instance at real-time pace while its editor may be open. The constructor
 * prepares the processing wrapper and hands the soak a callback that renders each block. A 10 ms
 * message-thread timer lets the soak switch configurations when due. stop halts everything and
 * gathers what was played into one result object; the destructor halts and releases only when stop
 * has not already done so.
 */
#include "klvgui/HostAudio.h"

namespace tessaline::gui
{

namespace
{
    constexpr int switchCheckMs = 10;
    constexpr double realTime = 1.0;

   #if defined (__SANITIZE_ADDRESS__)
    // Under AddressSanitizer heap calls are not counted, so stop marks them as uncounted in its
    // result.
    constexpr bool countsHeapCalls = false;
   #else
    constexpr bool countsHeapCalls = true;
   #endif
}

void HostAudio::countHeapCallsOf (const juce::File& bundle)
{
   #if ! defined (__SANITIZE_ADDRESS__)
    // The library is matched by the bundle's full path among the loaded modules, so the bundle
    // must already be loaded by an instance.
    if (! host::ModuleHeapCalls::watchModuleIn (bundle.getFullPathName().toStdString()))
        throw host::HostError ("cannot find the plug-in's library among the loaded ones: " + bundle.getFullPathName());
   #else
    juce::ignoreUnused (bundle);
   #endif
}

HostAudio::HostAudio (juce::AudioPluginInstance& instanceToPlay, const host::AutomationSettings& settings, double rate, int size)
    : instance (instanceToPlay),
      sampleRate (rate),
      blockSize (size),
      input (rate, instance.getMainBusNumInputChannels()),
      buffer (std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), size),
      processing (instance),
      statistics (instance.getMainBusNumOutputChannels()),
      soak (instance, settings, rate, size, realTime)
{
    if (instance.getMainBusNumOutputChannels() == 0)
        throw host::HostError ("the plug-in has no output channels to play");

    // Preparing comes before the soak starts, so the first block the soak asks for already finds
    // the plug-in prepared; the timer starts last, once there is playback to switch.
    processing.prepare (sampleRate, blockSize);
    soak.start ([this] (juce::int64 position, int& numSamples) -> const juce::AudioBuffer<float>& { return renderBlock (position, numSamples); });
    startTimer (switchCheckMs);
}

HostAudio::~HostAudio()
{
    stopTimer();

    // playing is cleared only by stop, so the halt and release here never repeat what stop already
    // did.
    if (playing)
    {
        soak.halt();
        instance.releaseResources();
    }
}

const juce::AudioBuffer<float>& HostAudio::renderBlock (juce::int64 position, int& numSamples)
{
    // Every block is the full block size, whatever count the soak passed in.
    numSamples = blockSize;
    // The buffer has as many channels as the larger of the input and output counts, but input.read
    // fills only the main input channels, so clearing keeps the rest silent.
    buffer.clear();
    input.read (buffer, instance.getMainBusNumInputChannels(), numSamples, position);

    midi.clear();
    processing.process (buffer, midi);
    statistics.add (buffer, numSamples);
    // played is the end of this block: a block at position 4096 of 512 samples leaves 4608.
    played = position + numSamples;
    return buffer;
}

void HostAudio::timerCallback()
{
    soak.switchWhenDue();
}

juce::var HostAudio::stop()
{
    // The timer stops first, so no switch is attempted while the soak halts.
    stopTimer();
    playing = false;
    soak.halt();
    instance.releaseResources();
    const auto automation = soak.finish();

    auto* result = new juce::DynamicObject();
    result->setProperty ("sampleRate", sampleRate);
    result->setProperty ("blockSize", blockSize);
    result->setProperty ("inputChannels", instance.getMainBusNumInputChannels());
    result->setProperty ("outputChannels", instance.getMainBusNumOutputChannels());
    result->setProperty ("samples", played);
    result->setProperty ("statistics", statistics.toVar());
    processing.describeIn (*result);

    if (! countsHeapCalls)
        result->setProperty ("heapCalls", "uncounted");

    result->setProperty ("automation", automation);
    return result;
}

} // namespace tessaline::gui
