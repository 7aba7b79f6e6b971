#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace juce
{
// The framework's Linux message loop step (the plug-in clients drive the loop with it).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace klvtest
{

/** How long a test waits for something that a busy machine only delays. */
constexpr int patienceMilliseconds = 60000;

/** Runs the message loop on this (message) thread for the given time. */
inline void pumpMessages (int milliseconds = 20)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    }
    while (juce::Time::getMillisecondCounter() < end);
}

/** Runs every message that waits on this (message) thread, and those they post in turn,
    until none is left: all that follows from work started on this thread. */
inline void runWaitingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
}

/** Runs the message loop on this (message) thread until the condition holds, or until
    the bound passes; true when it held. The verdict is the condition's, never the time.
    The loop runs for at least the step between two looks at the condition. */
template <typename Condition>
bool pumpMessagesUntil (Condition&& condition, int boundMilliseconds = patienceMilliseconds, int stepMilliseconds = 1)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        pumpMessages (stepMilliseconds);
    }

    return true;
}

/** Runs everything posted to the message loop so far: messages run in the order posted.
    False if the loop never came to it. */
inline bool runPostedMessages()
{
    const auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return pumpMessagesUntil ([reached] { return reached->load(); });
}

} // namespace klvtest
