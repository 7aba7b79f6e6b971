/*
 * Builds the master gain slider from two parts. One is a component that places a handle picture by
 * the parameter's normalised value and turns wheel moves into gain steps. The other is a handle
 * whose listener turns vertical drags into gain changes. Shift divides both the wheel step and the
 * drag step by 10.
 */
#include "editor/values/MasterGainSliderView.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"

#include <EditorData.h>

namespace tessaline
{

namespace
{
    constexpr int refreshHz = 30;
    constexpr float decibelsPerPixel = 0.15f;
    constexpr float decibelsPerWheelUnit = 3.0f;
    constexpr float fineFactor = 10.0f;   // with Shift
    constexpr float handleHeight = 0.15f;
    // The handle's top runs from 0 (+12 dB) to this part of the height (-20 dB).
    constexpr float handleTravel = 0.87f;
}

MasterGainSliderView::MasterGainSliderView (ApvtsManager& manager)
    : sliderComponent (manager)
{
    addAndMakeVisible (sliderComponent);
}

void MasterGainSliderView::resized()
{
    sliderComponent.setBounds (getLocalBounds());
    View::resized();
}

//==============================================================================
MasterGainSliderView::MasterGainSliderComponent::MasterGainSliderComponent (ApvtsManager& manager)
    : handle (manager), apvtsManager (&manager)
{
    startTimerHz (refreshHz);
    addAndMakeVisible (handle);
}

void MasterGainSliderView::MasterGainSliderComponent::placeHandle()
{
    const auto n = apvtsManager->getNormalisedValue (ParameterIds::MasterGain());
    // Example: with a height of 200, a normalised value of 0.5 puts the handle's top at 87, and a
    // value of 0 puts it at 174.
    handle.setTopLeftPosition (0, (int) ((float) getHeight() * (1.0f - n) * handleTravel));
}

void MasterGainSliderView::MasterGainSliderComponent::resized()
{
    // The handle takes 15 percent of the height; resizing also re-places it for the new height.
    handle.setSize (getWidth(), (int) ((float) getHeight() * handleHeight));
    placeHandle();
}

void MasterGainSliderView::MasterGainSliderComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto& id = ParameterIds::MasterGain();
    const auto gain = apvtsManager->getValue (id);
    // Example: a deltaY of 0.5 gives a 1.5 dB step, or 0.15 dB with Shift, subtracted from the
    // current gain.
    const auto step = decibelsPerWheelUnit / (e.mods.isShiftDown() ? fineFactor : 1.0f) * wheel.deltaY;
    const ChangeGesture gesture (*apvtsManager, { id });
    apvtsManager->setValue (id, gain - step);
}

//==============================================================================
MasterGainSliderView::HandleComponent::HandleComponent (ApvtsManager& manager)
    : mouseListener (manager)
{
    setImage (juce::ImageCache::getFromMemory (EditorData::SliderHandle_png, EditorData::SliderHandle_pngSize));
    addMouseListener (&mouseListener, false);
    setBufferedToImage (true);
}

MasterGainSliderView::HandleComponent::~HandleComponent()
{
    // The listener is a member of this handle and is detached before it is destroyed.
    removeMouseListener (&mouseListener);
}

MasterGainSliderView::HandleComponent::MouseListener::MouseListener (ApvtsManager& manager)
    : GenericMouseListener (ParameterIds::MasterGain(), manager, decibelsPerPixel)
{
}

// Screen positions: the handle moves under the mouse as the gain follows it.
void MasterGainSliderView::HandleComponent::MouseListener::mouseDown (const juce::MouseEvent& e)
{
    press (e, e.getScreenPosition());
}

void MasterGainSliderView::HandleComponent::MouseListener::mouseDrag (const juce::MouseEvent& e)
{
    if (! canEdit())
        return;

    const auto gain = apvtsManager->getValue (paramId);
    const auto screenY = e.getScreenY();
    // The offset is measured from the previous event, so each drag event applies only its own
    // movement.
    const auto pixelsDown = screenY - lastMousePosition.y;
    lastMousePosition = e.getScreenPosition();
    // Example: dragging 10 pixels down lowers the gain by 1.5 dB, or by 0.15 dB with Shift.
    applyValue (paramId, gain - sensitivity / (e.mods.isShiftDown() ? fineFactor : 1.0f) * (float) pixelsDown);
}

} // namespace tessaline
