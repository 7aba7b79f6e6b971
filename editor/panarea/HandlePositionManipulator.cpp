#include "editor/panarea/HandlePositionManipulator.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"

namespace tessaline
{

using namespace ParameterIds;

HandlePositionManipulator::HandlePositionManipulator (ApvtsManager& manager, juce::Component& panArea)
    : apvtsManager (manager), view (panArea)
{
}

void HandlePositionManipulator::setGestures (bool begin)
{
    for (const auto* id : { &Panner3D_X(), &Panner3D_Y() })
    {
        if (begin)
            apvtsManager.beginChangeGesture (*id);
        else
            apvtsManager.endChangeGesture (*id);
    }
}

void HandlePositionManipulator::mouseDown (const juce::MouseEvent& e)
{
    endDrag();
    resetting = e.mods.isCtrlDown();

    if (resetting)
    {
        setGestures (true);

        for (const auto* id : { &Panner3D_X(), &Panner3D_Y() })
            apvtsManager.setValueNotifyingHost (*id, apvtsManager.getDefaultValue (*id));

        setGestures (false);
    }

    setGestures (true);
    dragging = true;
    startY = apvtsManager.getNormalisedValue (Panner3D_Y());
    startX = apvtsManager.getNormalisedValue (Panner3D_X());
}

// The normalised range spans the scene, so dividing by the view's size follows the mouse.
void HandlePositionManipulator::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || resetting)
        return;

    const auto offset = e.getOffsetFromDragStart().toFloat();
    apvtsManager.setValueNotifyingHost (Panner3D_X(), startX + offset.x / (float) view.getWidth());
    apvtsManager.setValueNotifyingHost (Panner3D_Y(), startY - offset.y / (float) view.getHeight());
}

void HandlePositionManipulator::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void HandlePositionManipulator::endDrag()
{
    if (dragging)
        setGestures (false);

    dragging = false;
    resetting = false;
}

} // namespace tessaline
