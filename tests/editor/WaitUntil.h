#pragma once

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace klvtest
{

/** Runs the message loop until the condition holds; fails the test, naming what it waited
    for, when the bound passes first. */
template <typename Condition>
bool waitUntil (Condition&& condition, const juce::String& what)
{
    if (pumpMessagesUntil (std::forward<Condition> (condition)))
        return true;

    ADD_FAILURE() << "timed out waiting for " << what;
    return false;
}

} // namespace klvtest
