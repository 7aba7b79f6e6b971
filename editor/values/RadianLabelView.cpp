/*
 * Edits a rotation parameter held in radians. Typed numbers are read as degrees and converted. The
 * listener wraps every value it applies around the circle, and each wheel step is a gesture of its
 * own.
 */
#include "editor/values/RadianLabelView.h"

#include "core/ApvtsManager.h"
#include "core/PositionMath.h"
#include "editor/values/Degrees.h"

namespace tessaline
{

namespace
{
    // The listener's sensitivity. The wheel divides by it, so it also sets the wheel's step size.
    constexpr float pixelsPerRadian = 50.0f;
    constexpr float wheelFactor = 0.02f, fineWheelFactor = 2.0f;
}

RadianLabelView::RadianLabelView (ApvtsManager& manager)
    : ParameterLabelView (manager)
{
    setMouseListener (std::make_unique<Listener> (manager, *this));
}

// Typed degrees are not wrapped: the parameter's range limits them (270 gives pi).
void RadianLabelView::commitTypedNumber (float degrees)
{
    // Nothing is written while paramId names no parameter.
    if (getParameter() == nullptr)
        return;

    const ChangeGesture gesture (*apvtsManager, { paramId });
    apvtsManager->setValue (paramId, degreesToRadians (degrees));
}

RadianLabelView::Listener::Listener (ApvtsManager& manager, LabelViewBase& labelView)
    : LabelMouseListener (manager, pixelsPerRadian, labelView)
{
}

void RadianLabelView::Listener::applyValue (const juce::String& id, float radians)
{
    // The value is wrapped before the shared write path, so a drag past either end comes back in
    // at the other.
    LabelMouseListener::applyValue (id, (float) wrapAngle (radians));
}

void RadianLabelView::Listener::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! canEdit())
        return;

    // Without Shift the divisor is 0.02 * 50 = 1, so a wheel delta of 1 turns by one radian. With
    // Shift it is 2 * 50 = 100, a hundredth of a radian. A positive deltaY lowers the angle.
    const auto value = apvtsManager->getValue (paramId) - wheel.deltaY / ((e.mods.isShiftDown() ? fineWheelFactor : wheelFactor) * sensitivity);
    const ChangeGesture step (*apvtsManager, getWrittenIds());
    applyValue (paramId, value);
}

} // namespace tessaline
