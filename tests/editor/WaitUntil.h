#pragma once

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace klvtest
{

/** Runs the message loop until the condition holds; fails the test after the deadline. */
template <typename Condition>
bool waitUntil (Condition&& condition, const juce::String& what, int timeoutMilliseconds = 30000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            ADD_FAILURE() << "timed out waiting for " << what;
            return false;
        }

        pumpMessages (10);
    }

    return true;
}

} // namespace klvtest
