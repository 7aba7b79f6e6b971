/*
 * Turns presses, drags and wheel steps into writes of one parameter, each inside a host change
 * gesture over getWrittenIds. A press opens a gesture that stays open until release, and drags
 * write into it. Each wheel step opens and ends its own gesture. Subclasses set the write through
 * applyValue and the covered parameters through getWrittenIds.
 */
#include "editor/input/GenericMouseListener.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

namespace
{
    // A drag with Shift is ten times finer; the wheel without Shift a hundred times coarser.
    constexpr double fineDragFactor = 10.0;
    constexpr float coarseWheelFactor = 0.01f;
}

GenericMouseListener::GenericMouseListener (const juce::String& id, ApvtsManager& manager, float sensitivityToUse)
    : paramId (id), apvtsManager (&manager), sensitivity (sensitivityToUse)
{
}

void GenericMouseListener::resetToDefault()
{
    apvtsManager->setValueNotifyingHost (paramId, apvtsManager->getDefaultValue (paramId));
}

bool GenericMouseListener::canEdit()
{
    return apvtsManager->getParameter (paramId) != nullptr && ! isMouseBlocked();
}

void GenericMouseListener::press (const juce::MouseEvent& e, juce::Point<int> position)
{
    if (! canEdit())
        return;

    endOpenGesture();

    if (e.mods.isCtrlDown())
    {
        // A Ctrl press resets in a gesture of its own, which ends at the closing brace, before the
        // drag's gesture opens.
        const ChangeGesture reset (*apvtsManager, getWrittenIds());
        resetToDefault();
    }

    openGesture.begin (*apvtsManager, getWrittenIds());
    startValue = apvtsManager->getValue (paramId);
    lastMousePosition = position;
}

int GenericMouseListener::takeMovement (juce::Point<int> position)
{
    // Right and up both count as positive, since screen y grows downwards.
    const auto moved = (position.x - lastMousePosition.x) + (lastMousePosition.y - position.y);
    lastMousePosition = position;
    return moved;
}

void GenericMouseListener::mouseDown (const juce::MouseEvent& e)
{
    press (e, e.getPosition());
}

void GenericMouseListener::mouseDrag (const juce::MouseEvent& e)
{
    if (! canEdit())
        return;

    const auto value = apvtsManager->getValue (paramId);
    // With sensitivity 15, moving 30 pixels right adds 30 * 0.5 / 15 = 1 unit, or 0.1 unit with
    // Shift.
    const auto pixelsPerUnit = (e.mods.isShiftDown() ? fineDragFactor : 1.0) * sensitivity;
    applyValue (paramId, (float) (value + (1.0 / pixelsPerUnit) * (takeMovement (e.getPosition()) * 0.5)));
}

void GenericMouseListener::mouseUp (const juce::MouseEvent& e)
{
    if (! hasOpenGesture())
        return;

    endOpenGesture();

    // A press that changed nothing and was not a Ctrl reset counts as a click.
    if (canEdit() && startValue == apvtsManager->getValue (paramId) && ! e.mods.isCtrlDown())
        clickedWithoutChange();
}

void GenericMouseListener::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! canEdit())
        return;

    const auto value = apvtsManager->getValue (paramId);
    // With sensitivity 15, unitsPerStep is 0.15, so a deltaY of 0.1 lowers the value by about
    // 0.67; with Shift it lowers it by 0.1 / 15.
    const auto unitsPerStep = (e.mods.isShiftDown() ? 1.0f : coarseWheelFactor) * sensitivity;
    const ChangeGesture step (*apvtsManager, getWrittenIds());
    applyValue (paramId, value - (1.0f / unitsPerStep) * wheel.deltaY);
}

void GenericMouseListener::applyValue (const juce::String& id, float value)   { apvtsManager->setValue (id, value); }

void GenericMouseListener::endOpenGesture()
{
    openGesture.end();
}

} // namespace tessaline
