/*
 * Turns a buffered indicator picture to the angle of a value from 0 to 1. Properties give the
 * parameter id, the start and end angles in degrees and the picture's colour. turnIndicator, run
 * by the timer and by resized, maps the value onto the arc between the two angles.
 */
#include "editor/values/KnobView.h"

#include "core/ApvtsManager.h"

#include <EditorData.h>

namespace tessaline
{

namespace
{
    constexpr int refreshHz = 30;

    const juce::Identifier paramIdProperty { "paramId" };
    const juce::Identifier startProperty { "start" };
    const juce::Identifier endProperty { "end" };
    const juce::Identifier knobColorProperty { "knobColor" };

    juce::Image indicatorImage (const juce::String& colour)
    {
        const struct { const char* name; const char* data; int size; } indicators[] = {
            { "pink", EditorData::KnobIndicatorPink_png, EditorData::KnobIndicatorPink_pngSize },
            { "green", EditorData::KnobIndicatorGreen_png, EditorData::KnobIndicatorGreen_pngSize },
            { "yellow", EditorData::KnobIndicatorYellow_png, EditorData::KnobIndicatorYellow_pngSize },
            { "purple", EditorData::KnobIndicatorPurple_png, EditorData::KnobIndicatorPurple_pngSize },
        };

        // An unknown colour name yields an invalid image, which setProperty ignores, so the
        // current picture stays.
        for (const auto& indicator : indicators)
            if (colour == indicator.name)
                return juce::ImageCache::getFromMemory (indicator.data, indicator.size);

        return {};
    }
}

KnobView::KnobView (ApvtsManager& manager)
    : apvtsManager (&manager)
{
    indicator.setBufferedToImage (true);
    addAndMakeVisible (indicator);
    startTimerHz (refreshHz);
}

void KnobView::setProperty (const juce::Identifier& name, const juce::var& value)
{
    View::setProperty (name, value);

    if (name == paramIdProperty)
        paramId = value.toString();
    else if (name == startProperty)
        startAngle = (float) value;
    else if (name == endProperty)
        endAngle = (float) value;
    else if (name == knobColorProperty)
        if (const auto image = indicatorImage (value.toString()); image.isValid())
            indicator.setImage (image);
}

void KnobView::resized()
{
    // The rotation is cleared before the new bounds are set, then turnIndicator applies it again
    // about the new centre.
    indicator.setTransform ({});
    indicator.setBounds (getLocalBounds());
    turnIndicator();
    View::resized();
}

float KnobView::getKnobValue()
{
    return apvtsManager->getParameter (paramId) != nullptr ? apvtsManager->getNormalisedValue (paramId) : 0.0f;
}

void KnobView::turnIndicator()
{
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    // Example: start -135 and end 135 give a 270-degree span; start 225 and end 135 wrap round and
    // also give 270 degrees; equal angles give a full turn.
    const auto span = startAngle < endAngle ? (endAngle - startAngle) * twoPi / 360.0f
                                            : twoPi - (startAngle - endAngle) * juce::MathConstants<float>::pi / 180.0f;
    // Example: start -135 with a 270-degree span and a value of 0.5 gives 0 radians, so the
    // picture is shown as drawn.
    const auto angle = startAngle * twoPi / 360.0f + getKnobValue() * span;
    indicator.setTransform (juce::AffineTransform::rotation (angle, (float) indicator.getWidth() * 0.5f,
                                                             (float) indicator.getHeight() * 0.5f));
}

} // namespace tessaline
