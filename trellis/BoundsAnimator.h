#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace trellis
{

/** Moves a view from its bounds to its layout box over a duration, on a message-thread
    timer; the last step lands exactly on the target. Starts at construction and stops
    when the target is reached or the animator is deleted. */
class BoundsAnimator : private juce::Timer
{
public:
    using Step = std::function<void (juce::Rectangle<float>)>;

    enum Easing
    {
        linear = 0,
        quadraticIn = 1,
        quadraticOut = 2,
        quadraticInOut = 3
    };

    BoundsAnimator (juce::Rectangle<float> start, juce::Rectangle<float> target, Step step,
                    double durationMs, int frameRate, int easing);
    ~BoundsAnimator() override;

    /** The eased fraction of the way for a linear fraction t in [0, 1]. */
    static double ease (double t, int easing);

    /** One animation step at the given time (milliseconds on the high-resolution counter). */
    void advanceTo (double nowMs);

private:
    void timerCallback() override;

    juce::Rectangle<float> startBounds, targetBounds;
    Step step;
    double durationMs;
    double startTime;
    int frameRate;
    int easing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoundsAnimator)
};

} // namespace trellis
