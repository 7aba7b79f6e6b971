#pragma once

#include "support/AllocationCounter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>
#include <utility>
#include <vector>

namespace klvtest
{

/** Sets parameters to real values as a host's automation does: on a thread of its own,
    straight to the parameters, in order. Returns the heap operations of that thread. */
inline AllocationCount automateOnHostThread (const std::vector<std::pair<juce::RangedAudioParameter*, float>>& changes)
{
    AllocationCount heapCalls;

    std::thread host ([&]
    {
        heapCalls = countAllocations ([&]
        {
            for (const auto& [parameter, value] : changes)
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        });
    });
    host.join();

    return heapCalls;
}

} // namespace klvtest
