#include "editor/input/OnScreenWatcher.h"

namespace tessaline
{

namespace
{
    // Quick enough that drawing resumes at once for the eye, rare enough to cost nothing.
    constexpr int checksPerSecond = 10;
}

OnScreenWatcher::OnScreenWatcher (const juce::Component& componentToWatch, OnScreenState& stateToKeep)
    : component (componentToWatch), state (stateToKeep)
{
    // Only the X window system is asked; elsewhere (Wine for one) a window the host shows
    // can count as not showing, and the editor would draw nothing.
   #if JUCE_LINUX || JUCE_BSD
    startTimerHz (checksPerSecond);
   #endif
}

OnScreenWatcher::~OnScreenWatcher()
{
    stopTimer();
}

bool OnScreenWatcher::isOnScreenNow (const juce::Component& c)
{
    if (! c.isShowing())
        return false;

    const auto* peer = c.getPeer();
    return peer != nullptr && peer->isViewable();
}

void OnScreenWatcher::timerCallback()
{
    state.set (isOnScreenNow (component));
}

} // namespace tessaline
