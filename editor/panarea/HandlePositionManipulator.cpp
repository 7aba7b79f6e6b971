/*
 * A press opens one gesture over both position parameters and remembers their normalised start
 * values. Each drag writes the start plus the offset as a share of the view, and the release or
 * endDrag closes the gesture. A Ctrl-press first writes the defaults in a gesture that closes when
 * its scope ends.
 */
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

namespace
{
    juce::StringArray draggedIds()  { return { Panner3D_X(), Panner3D_Y() }; }
}

void HandlePositionManipulator::mouseDown (const juce::MouseEvent& e)
{
    // Closes anything that a lost release left open before a new gesture begins.
    endDrag();
    resetting = e.mods.isCtrlDown();

    if (resetting)
    {
        const ChangeGesture reset (apvtsManager, draggedIds());

        for (const auto& id : draggedIds())
            apvtsManager.setValueNotifyingHost (id, apvtsManager.getDefaultValue (id));
    }

    dragGesture.begin (apvtsManager, draggedIds());
    // Read after any reset, so a Ctrl-press starts from the defaults.
    startY = apvtsManager.getNormalisedValue (Panner3D_Y());
    startX = apvtsManager.getNormalisedValue (Panner3D_X());
}

// The normalised range spans the scene, so dividing by the view's size follows the mouse.
void HandlePositionManipulator::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragGesture.isOpen() || resetting)
        return;

    const auto offset = e.getOffsetFromDragStart().toFloat();
    apvtsManager.setValueNotifyingHost (Panner3D_X(), startX + offset.x / (float) view.getWidth());
    // Subtracted because screen y grows downwards while the front is at the top: dragging 100
    // pixels up in a 400-pixel view adds 0.25.
    apvtsManager.setValueNotifyingHost (Panner3D_Y(), startY - offset.y / (float) view.getHeight());
}

void HandlePositionManipulator::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void HandlePositionManipulator::endDrag()
{
    dragGesture.end();
    resetting = false;
}

} // namespace tessaline
