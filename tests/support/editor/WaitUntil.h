#pragma once

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace klvtest
{

/** Runs the message loop until the condition holds; fails the test, naming what it waited
    for, when the bound passes first. Its conditions often capture the screen, which holds
    the loop: between two looks the loop runs long enough for the window's repaint timer to
    fire and a frame to reach the screen, or two looks can agree on a frame gone stale. */
template <typename Condition>
bool waitUntil (Condition&& condition, const juce::String& what)
{
    constexpr int stepMilliseconds = 10;

    if (pumpMessagesUntil (std::forward<Condition> (condition), patienceMilliseconds, stepMilliseconds))
        return true;

    ADD_FAILURE() << "timed out waiting for " << what;
    return false;
}

} // namespace klvtest
