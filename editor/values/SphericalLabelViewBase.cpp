/*
 * A label for one coordinate of the spherical position, read and written through the
 * member-function pointers of its Coordinate table. A press opens a gesture on every position id
 * and notes the value. A drag adds the scaled pixel movement, and the release closes the gesture,
 * opening the text editor if the value stayed put. Press, drag and wheel do nothing while the text
 * editor is open.
 */
#include "editor/values/SphericalLabelViewBase.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"
#include "editor/values/Degrees.h"

#include <cmath>

namespace tessaline
{

namespace
{
    constexpr float pixelsPerUnit = 50.0f;
    constexpr float fineDragFactor = 10.0f;
    constexpr float wheelFactor = 0.05f, fineWheelFactor = 0.5f;
    // A click whose value moved less than this opens the text editor.
    constexpr float unchangedTolerance = 0.0001f;
}

SphericalLabelViewBase::SphericalLabelViewBase (ApvtsManager& manager, const Coordinate& coordinateToEdit)
    : sphericalPosition (&manager), coordinate (coordinateToEdit)
{
    // Passing true lets presses on child components reach the listener too.
    addMouseListener (&sphericalMouseListener, true);
}

SphericalLabelViewBase::~SphericalLabelViewBase()
{
    // The listener is removed before the member object is destroyed, so the component keeps no
    // pointer to it.
    removeMouseListener (&sphericalMouseListener);
}

float SphericalLabelViewBase::getValue()           { return (sphericalPosition->*coordinate.get)(); }
juce::String SphericalLabelViewBase::getText()     { return (sphericalPosition->*coordinate.getText)(); }
void SphericalLabelViewBase::setValue (float v)    { (sphericalPosition->*coordinate.set) (v); }

void SphericalLabelViewBase::setValueFromText (float typedNumber)
{
    // Only a coordinate marked typedInDegrees is converted; the radius passes through unchanged.
    setValue (coordinate.typedInDegrees ? degreesToRadians (typedNumber) : typedNumber);
}

void SphericalLabelViewBase::commitTypedNumber (float number)
{
    // A typed value is a gesture on the whole position, since any one coordinate moves it.
    const ChangeGesture gesture (*sphericalPosition, ParameterIds::positionIds());
    setValueFromText (number);
}

void SphericalLabelViewBase::Listener::mouseDown (const juce::MouseEvent& e)
{
    if (view.isEditing())
        return;

    pressGesture.begin (*view.sphericalPosition, ParameterIds::positionIds());
    startValue = view.getValue();
    lastMousePosition = e.getPosition();

    // Ctrl zeroes the value inside the gesture already open, and the release then skips the text
    // editor.
    if (e.mods.isCtrlDown())
        view.setValue (0.0f);
}

void SphericalLabelViewBase::Listener::mouseDrag (const juce::MouseEvent& e)
{
    if (view.isEditing())
        return;

    const auto position = e.getPosition();
    // Right and up both count as positive: 3 pixels right and 2 up give 5.
    const auto moved = (float) ((position.x - lastMousePosition.x) + (lastMousePosition.y - position.y));
    lastMousePosition = position;
    const auto pixelsPerStep = (e.mods.isShiftDown() ? fineDragFactor : 1.0f) * pixelsPerUnit;
    // Without Shift pixelsPerStep is 50, so 5 pixels add 0.5 * 5 / 50 = 0.05. With Shift it is
    // 500, adding 0.005. Only the movement since the last event is added.
    view.setValue (view.getValue() + (1.0f / pixelsPerStep) * (0.5f * moved));
}

void SphericalLabelViewBase::Listener::mouseUp (const juce::MouseEvent& e)
{
    // A press made while editing opened no gesture, so its release does nothing.
    if (! pressGesture.isOpen())
        return;

    pressGesture.end();

    // A change below 0.0001 counts as a plain click.
    if (std::abs (startValue - view.getValue()) < unchangedTolerance && ! e.mods.isCtrlDown())
        view.showEditor();
}

void SphericalLabelViewBase::Listener::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (view.isEditing())
        return;

    // Without Shift the divisor is 0.05 * 50 = 2.5, so a delta of 1 moves by 0.4. With Shift it is
    // 25, moving by 0.04. A positive deltaY lowers the value.
    const auto value = view.getValue() - (1.0f / ((e.mods.isShiftDown() ? fineWheelFactor : wheelFactor) * pixelsPerUnit)) * wheel.deltaY;
    const ChangeGesture step (*view.sphericalPosition, ParameterIds::positionIds());
    view.setValue (value);
}

} // namespace tessaline
