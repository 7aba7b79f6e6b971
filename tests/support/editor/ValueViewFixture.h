#pragma once

#include "support/ProcessorFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace klvtest
{

/** The change gestures and writes that reach the host, per parameter id. */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    int begins (const juce::String& id) const            { return get (beginCounts, id); }
    int openGestures (const juce::String& id) const      { return get (beginCounts, id) - get (endCounts, id); }
    int writesOutsideGestures (const juce::String& id) const  { return get (looseWrites, id); }
    int writes (const juce::String& id) const            { return get (writeCounts, id); }

    /** Gestures begun and writes made outside any gesture, over every parameter. */
    int allBegins() const                   { return sum (beginCounts); }
    int allWritesOutsideGestures() const    { return sum (looseWrites); }

    /** Every gesture begun has been ended, on every parameter. */
    bool allGesturesEnded() const
    {
        for (const auto& [id, count] : beginCounts)
            if (openGestures (id) != 0)
                return false;

        return true;
    }

private:
    void parameterValueChanged (int index, float) override
    {
        const auto id = idOf (index);
        ++writeCounts[id];

        if (openGestures (id) == 0)
            ++looseWrites[id];
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        ++(starting ? beginCounts : endCounts)[idOf (index)];
    }

    juce::String idOf (int index) const
    {
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])->getParameterID();
    }

    static int sum (const std::map<juce::String, int>& counts)
    {
        int total = 0;

        for (const auto& [id, count] : counts)
            total += count;

        return total;
    }

    static int get (const std::map<juce::String, int>& counts, const juce::String& id)
    {
        const auto found = counts.find (id);
        return found == counts.end() ? 0 : found->second;
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, int> beginCounts, endCounts, looseWrites, writeCounts;
};

/** A processor, its parameter manager and a record of what reaches the host. */
struct ValueViewFixture : public ProcessorFixture
{
    GestureRecorder host { processor };
};

/** A mouse event on a component at a position local to it, as the framework makes one. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position.toFloat(), now, 1, false };
}

inline juce::MouseWheelDetails wheelDelta (float deltaY)
{
    return { 0.0f, deltaY, false, false, false };
}

} // namespace klvtest
