#pragma once

#include "core/ParameterInterfaces.h"

#include <juce_events/juce_events.h>

namespace tessaline
{

/** How the scene managers follow parameters: each listens to a list of ids and recomputes
    on the message thread. The manager creates its weak-reference master on the message
    thread before it listens, so references taken later on other threads only copy it. */
template <typename Manager>
void startWatching (Manager& manager, IParameterValueProvider& parameters, const juce::StringArray& ids)
{
    const juce::WeakReference<Manager> createsTheMasterNow (&manager);
    juce::ignoreUnused (createsTheMasterNow);

    for (const auto& id : ids)
        parameters.addParameterListener (id, &manager);
}

template <typename Manager>
void stopWatching (Manager& manager, IParameterValueProvider& parameters, const juce::StringArray& ids)
{
    for (const auto& id : ids)
        parameters.removeParameterListener (id, &manager);
}

/** Runs manager.update() at once on the message thread; from any other thread (host
    automation arrives on the audio thread) it posts the update, which is dropped if the
    manager has gone by the time it runs. */
template <typename Manager>
void updateOnMessageThread (Manager& manager)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        manager.update();
        return;
    }

    juce::MessageManager::callAsync ([weak = juce::WeakReference<Manager> (&manager)]() mutable
    {
        if (auto* target = weak.get())
            target->update();
    });
}

} // namespace tessaline
