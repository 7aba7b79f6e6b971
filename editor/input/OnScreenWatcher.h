#pragma once

#include "editor/input/OnScreenState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline
{

/** Keeps a state of whether a component is on the screen: showing, and with its window
    viewable. A host closes its plug-in window by hiding a window of its own that holds the
    editor's, which no component hears of: the watcher asks the window system a few times a
    second. */
class OnScreenWatcher : private juce::Timer
{
public:
    OnScreenWatcher (const juce::Component& componentToWatch, OnScreenState& stateToKeep);
    ~OnScreenWatcher() override;

    /** Asks the window system. */
    static bool isOnScreenNow (const juce::Component& component);

private:
    void timerCallback() override;

    const juce::Component& component;
    OnScreenState& state;

    JUCE_DECLARE_NON_COPYABLE (OnScreenWatcher)
};

} // namespace tessaline
