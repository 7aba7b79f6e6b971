#pragma once

#include "trellis/View.h"

namespace tessaline
{

class ApvtsManager;

/** The knob's indicator picture; it turns with the knob's value. */
class KnobIndicatorImageComponent : public juce::ImageComponent {};

/** A display-only knob: an indicator turned 30 times a second to the angle of a value
    between 0 and 1, from "start" to "end" degrees (equal angles make a full turn). The
    label laid over it does the editing. Properties: "paramId", "start", "end", "knobColor". */
class KnobView : public trellis::View,
                 private juce::Timer
{
public:
    explicit KnobView (ApvtsManager& manager);

    void setProperty (const juce::Identifier& name, const juce::var& value) override;
    void resized() override;

    /** 0 to 1; 0 while "paramId" names no parameter. */
    virtual float getKnobValue();

    /** Turns the indicator to the current value; the timer calls it. */
    void turnIndicator();

protected:
    /** An angle from -pi to pi as the part of a turn from 0 to 1. */
    static float fractionOfATurn (float radians)
    {
        return (float) ((radians + juce::MathConstants<float>::pi) / juce::MathConstants<double>::twoPi);
    }

    KnobIndicatorImageComponent indicator;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    juce::String paramId;
    ApvtsManager* apvtsManager;

private:
    void timerCallback() override  { turnIndicator(); }

    JUCE_DECLARE_NON_COPYABLE (KnobView)
};

} // namespace tessaline
