#pragma once

#include "editor/input/OnScreenState.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace tessaline
{

/** A timer for what serves only drawing: it runs while the watched component is on the
    screen, stops when it leaves, and calls back at once when it comes back. */
class OnScreenTimer : private juce::Timer,
                      private OnScreenState::Listener
{
public:
    OnScreenTimer (OnScreenState& state, int intervalHz, std::function<void()> callback);
    ~OnScreenTimer() override;

    bool isRunning() const noexcept   { return isTimerRunning(); }

private:
    void timerCallback() override;
    void onScreenChanged (bool isOnScreen) override;

    OnScreenState& state;
    const int intervalHz;
    const std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (OnScreenTimer)
};

} // namespace tessaline
