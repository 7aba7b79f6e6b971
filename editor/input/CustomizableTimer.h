#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace tessaline
{

/** A timer that calls a function; set it before starting the timer. */
class CustomizableTimer : public juce::Timer
{
public:
    ~CustomizableTimer() override  { stopTimer(); }

    void timerCallback() override  { callback(); }

    std::function<void()> callback;
};

} // namespace tessaline
