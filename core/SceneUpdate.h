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
    other thread (host automation arrives on the audio thread, a host's own calls on its own
    threads), it only raises a flag that its timer picks up on the message thread, since
    posting a message would allocate and lock on the asking thread. Which thread is the
    message thread is asked at every request: a host may move it while the plug-in lives
    (by attaching its run loop), and the plug-in may be built on another one. The timer dies
    with its manager, so an update asked too late is dropped. */
template <typename Manager>
class MessageThreadUpdate : private juce::Timer
{
public:
    explicit MessageThreadUpdate (Manager& managerToUpdate)
        : manager (managerToUpdate)
    {
        startTimer (pollMilliseconds);
    }

    ~MessageThreadUpdate() override  { stopTimer(); }

    void request()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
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
    std::atomic<bool> pending { false };
};

} // namespace tessaline
