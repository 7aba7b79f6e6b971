#pragma once

#include <juce_core/juce_core.h>

namespace tessaline
{

/** Whether the editor is on the screen, for what draws in it. Counts as on the screen until
    told otherwise. Message thread only. */
class OnScreenState
{
public:
    struct Listener
    {
        virtual ~Listener() = default;

        /** Each time the editor comes onto the screen or leaves it. */
        virtual void onScreenChanged (bool isOnScreen) = 0;
    };

    void addListener (Listener* listener)      { listeners.add (listener); }
    void removeListener (Listener* listener)   { listeners.remove (listener); }

    bool isOnScreen() const noexcept   { return onScreen; }

    /** Tells the listeners when it is a change. */
    void set (bool isOnScreen)
    {
        if (isOnScreen == onScreen)
            return;

        onScreen = isOnScreen;
        listeners.call ([isOnScreen] (Listener& l) { l.onScreenChanged (isOnScreen); });
    }

private:
    juce::ListenerList<Listener> listeners;
    bool onScreen = true;
};

} // namespace tessaline
