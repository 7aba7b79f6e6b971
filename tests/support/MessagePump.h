#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's Linux message loop step (the plug-in clients drive the loop with it).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace klvtest
{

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

/** Runs the message loop until done() holds or the bound passes; returns done(). */
template <typename Condition>
bool pumpMessagesUntil (Condition&& done, int boundMilliseconds = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMilliseconds;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (1);

    return done();
}

} // namespace klvtest
