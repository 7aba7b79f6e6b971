#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace klvtest
{

/** A single click's mouse event on a component, at a position local to it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false };
}

} // namespace klvtest
