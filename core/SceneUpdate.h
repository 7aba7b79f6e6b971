#pragma once

#include "core/ParameterInterfaces.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace tessaline
{

/** How the scene managers follow parameters: each listens to a list of ids and recomputes
    on the message thread. */
template <typename Manager>
void startWatching (Manager& manager, IParameterValueProvider& parameters, const juce::StringArray& ids)
{
    for (const auto& id : ids)
        parameters.addParameterListener (id, &manager);
}

template <typename Manager>
void stopWatching (Manager& manager, IParameterValueProvider& parameters, const juce::StringArray& ids)
{
    for (const auto& id : ids)
        parameters.removeParameterListener (id, &manager);
}

/** Runs a manager's update() on the message thread: at once when asked there. Asked on any
    other thread (host automation arrives on the audio thread), it only raises a flag that its
    timer picks up on the message thread, since posting a message would allocate and lock on
    the asking thread. The timer dies with its manager, so an update asked too late is dropped.
    Create and destroy it on the message thread: it keeps that thread's id, because asking the
    framework which thread is the message thread takes a lock. */
template <typename Manager>
class MessageThreadUpdate : private juce::Timer
{
public:
    explicit MessageThreadUpdate (Manager& managerToUpdate)
        : manager (managerToUpdate), messageThread (juce::Thread::getCurrentThreadId())
    {
        startTimer (pollMilliseconds);
    }

    ~MessageThreadUpdate() override  { stopTimer(); }

    void request()
    {
        if (juce::Thread::getCurrentThreadId() == messageThread)
            manager.update();
        else
            pending.store (true);
    }

private:
    void timerCallback() override
    {
        if (pending.exchange (false))
            manager.update();
    }

    static constexpr int pollMilliseconds = 10;

    Manager& manager;
    const juce::Thread::ThreadID messageThread;
    std::atomic<bool> pending { false };
};

} // namespace tessaline
