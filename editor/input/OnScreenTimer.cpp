/*
 * Calls back at a fixed rate only while the followed state reads on screen; leaving stops the
 * timer, and coming back calls back at once before the timer restarts.
 */
#include "editor/input/OnScreenTimer.h"

namespace tessaline
{

OnScreenTimer::OnScreenTimer (OnScreenState& stateToFollow, int hz, std::function<void()> callbackToCall)
    : state (stateToFollow), intervalHz (hz), callback (std::move (callbackToCall))
{
    state.addListener (this);

    // A state that starts off screen leaves the timer stopped until its first change to on screen.
    if (state.isOnScreen())
        startTimerHz (intervalHz);
}

OnScreenTimer::~OnScreenTimer()
{
    state.removeListener (this);
    stopTimer();
}

void OnScreenTimer::timerCallback()
{
    callback();
}

void OnScreenTimer::onScreenChanged (bool isOnScreen)
{
    if (! isOnScreen)
    {
        stopTimer();
        return;
    }

    // What is drawn first must not wait for the next tick.
    callback();
    startTimerHz (intervalHz);
}

} // namespace tessaline
