/*
 * Turns the yaw by the signed angle between the previous and the current mouse direction, seen
 * from the view's centre. The press, the gesture and the writing of the value are the base
 * listener's.
 */
#include "editor/panarea/YawManipulator.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"
#include "core/PositionMath.h"

#include <cmath>

namespace tessaline
{

namespace
{
    constexpr float pixelsPerRadian = 50.0f;

    // Keeps the direction of a position at the very centre defined (zero, so no turn).
    constexpr float centreGuard = 0.001f;
}

YawManipulator::YawManipulator (ApvtsManager& manager, juce::Component& panArea)
    : GenericMouseListener (ParameterIds::Panner3D_YAW(), manager, pixelsPerRadian), view (panArea)
{
}

void YawManipulator::mouseDown (const juce::MouseEvent& e)
{
    // Positions are taken in the pan area's coordinates, not the turned picture's, so the centre
    // stays fixed.
    press (e, e.getEventRelativeTo (&view).getPosition());
}

void YawManipulator::mouseDrag (const juce::MouseEvent& e)
{
    if (! canEdit() || ! hasOpenGesture())
        return;

    const auto position = e.getEventRelativeTo (&view).getPosition();
    const juce::Point<float> centre { 0.5f * (float) view.getWidth(), 0.5f * (float) view.getHeight() };

    const auto direction = [centre] (juce::Point<int> p)
    {
        const auto offset = p.toFloat() - centre;
        // Makes the offset unit length; the guard keeps a zero offset at zero instead of dividing
        // by zero.
        return offset / (offset.getDistanceFromOrigin() + centreGuard);
    };

    const auto a = direction (position);
    const auto b = direction (lastMousePosition);
    lastMousePosition = position;

    // atan2 of cross and dot gives the signed angle between b and a. For b to the right and a
    // below, screen y down, a clockwise move, it is -pi/2, so subtracting it raises the yaw.
    const auto swept = std::atan2 (b.y * a.x - b.x * a.y, b.x * a.x + b.y * a.y);
    applyValue (paramId, (float) wrapAngle (apvtsManager->getValue (paramId) - swept));
}

} // namespace tessaline
