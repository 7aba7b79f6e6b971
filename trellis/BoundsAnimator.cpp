/*
 * Moves a rectangle from start to target on a timer. Each tick reads the high-resolution clock,
 * turns the elapsed share of durationMs into an eased proportion and passes the interpolated
 * rectangle to the step callback. Once the proportion is close enough to 1, the exact target is
 * delivered and the timer stops.
 */
#include "trellis/BoundsAnimator.h"

namespace trellis
{

BoundsAnimator::BoundsAnimator (juce::Rectangle<float> start, juce::Rectangle<float> target, Step stepToApply,
                                double duration, int ticksPerSecond, int easingType)
    : startBounds (start),
      targetBounds (target),
      step (std::move (stepToApply)),
      durationMs (duration),
      startTime (juce::Time::getMillisecondCounterHiRes()),
      frameRate (ticksPerSecond),
      easing (easingType)
{
    // Without a positive duration and frame rate the view would never reach its box.
    if (durationMs > 0.0 && frameRate > 0)
        startTimerHz (frameRate);
    else
        step (targetBounds);
}

BoundsAnimator::~BoundsAnimator()
{
    stopTimer();
}

// Each curve maps 0 to 0 and 1 to 1. For quadraticInOut at t = 0.75: 0.75 × (4 − 1.5) − 1 = 0.875.
// An unknown type falls back to linear.
double BoundsAnimator::ease (double t, int easingType)
{
    switch (easingType)
    {
        case quadraticIn:    return t * t;
        case quadraticOut:   return t * (2.0 - t);
        case quadraticInOut: return t < 0.5 ? 2.0 * t * t : t * (4.0 - 2.0 * t) - 1.0;
        default:             return t;
    }
}

void BoundsAnimator::advanceTo (double nowMs)
{
    // Elapsed time is clamped, so a late tick yields 1 and a clock before startTime yields 0.
    const auto t = ease (juce::jlimit (0.0, 1.0, (nowMs - startTime) / durationMs), easing);

    // A threshold rather than exactly 1, so rounding in the eased value still ends exactly on
    // targetBounds.
    if (t >= 0.9999)
    {
        stopTimer();
        step (targetBounds);
        return;
    }

    const auto proportion = static_cast<float> (t);
    const auto mix = [proportion] (float from, float to) { return from + (to - from) * proportion; };

    // Each edge value is mixed on its own: at proportion 0.5, a width going from 100 to 200
    // becomes 150.
    step ({ mix (startBounds.getX(), targetBounds.getX()),
            mix (startBounds.getY(), targetBounds.getY()),
            mix (startBounds.getWidth(), targetBounds.getWidth()),
            mix (startBounds.getHeight(), targetBounds.getHeight()) });
}

void BoundsAnimator::timerCallback()
{
    advanceTo (juce::Time::getMillisecondCounterHiRes());
}

} // namespace trellis
