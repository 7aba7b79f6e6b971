#pragma once

#include "support/MessagePump.h"

#include <functional>

namespace klvtest
{

/** Runs the message loop until the condition holds or the bound has passed; the verdict
    is the condition's, never the time taken. */
inline bool runLoopUntil (const std::function<bool()>& condition, int boundMilliseconds = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (5);
    }

    return true;
}

} // namespace klvtest
