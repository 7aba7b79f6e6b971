/*
 * Calls the plug-in's processBlock in place of a host's audio thread and counts the heap calls
 * made in each block except the first after preparing. prepare resets the counts, process adds to
 * them, and describeIn writes them into a result.
 */
#include "klvhost/CountedProcessing.h"

namespace tessaline::host
{

void CountedProcessing::prepare (double sampleRate, int blockSize)
{
    instance.prepareToPlay (sampleRate, blockSize);
    blocksSincePrepared = countedBlocks = 0;
    heapCalls = {};
}

void CountedProcessing::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The post-increment leaves the first block after prepare uncounted.
    if (blocksSincePrepared++ == 0)
    {
        instance.processBlock (buffer, midi);
        return;
    }

    heapCalls += ModuleHeapCalls::countDuring ([&] { instance.processBlock (buffer, midi); });
    ++countedBlocks;
}

void CountedProcessing::describeIn (juce::DynamicObject& result) const
{
    result.setProperty ("countedBlocks", countedBlocks);

    auto* heap = new juce::DynamicObject();
    heap->setProperty ("allocations", (juce::int64) heapCalls.allocations);
    heap->setProperty ("releases", (juce::int64) heapCalls.releases);
    result.setProperty ("heapCalls", heap);
}

} // namespace tessaline::host
