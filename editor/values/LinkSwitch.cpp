/*
 * Binds a pair of pictures to an on/off parameter. A press on the picture calls toggle, which
 * flips the parameter inside a change gesture and then calls linkToggled. A 30 Hz timer, started
 * at the first paint, sets the picture from the parameter's state.
 */
#include "editor/values/LinkSwitch.h"

#include "core/ApvtsManager.h"
#include "editor/input/ChangeGesture.h"

#include <EditorData.h>

namespace tessaline
{

namespace
{
    constexpr int refreshHz = 30;

    const juce::Identifier paramIdProperty { "paramId" };
}

LinkSwitch::LinkSwitch (ApvtsManager& manager)
    : apvtsManager (&manager)
{
    image.onImage = juce::ImageCache::getFromMemory (EditorData::LinkOn_png, EditorData::LinkOn_pngSize);
    image.offImage = juce::ImageCache::getFromMemory (EditorData::LinkOff_png, EditorData::LinkOff_pngSize);
    image.setImage (image.offImage);
    image.setBufferedToImage (true);
    addAndMakeVisible (image);
    // Events from nested children are included, so a press anywhere on the picture reaches the
    // listener.
    image.addMouseListener (&clickListener, true);
    clickListener.onMouseDown = [this] (const juce::MouseEvent&) { toggle(); };
}

LinkSwitch::~LinkSwitch()
{
    // clickListener is destroyed before image, so the image must drop it here.
    image.removeMouseListener (&clickListener);
}

void LinkSwitch::setProperty (const juce::Identifier& name, const juce::var& value)
{
    View::setProperty (name, value);

    if (name == paramIdProperty)
        paramId = value.toString();
}

// By the first paint the script has set the id.
void LinkSwitch::paint (juce::Graphics& g)
{
    View::paint (g);

    if (! isTimerRunning())
        startTimerHz (refreshHz);
}

void LinkSwitch::resized()
{
    image.setSize (getWidth(), getHeight());
    View::resized();
}

void LinkSwitch::timerCallback()
{
    const auto isOn = apvtsManager->getParameter (paramId) != nullptr && apvtsManager->getBoolValue (paramId);
    image.setImage (isOn ? image.onImage : image.offImage);
}

void LinkSwitch::toggle()
{
    if (apvtsManager->getParameter (paramId) == nullptr)
        return;

    const auto newState = ! apvtsManager->getBoolValue (paramId);
    {
        const ChangeGesture gesture (*apvtsManager, { paramId });
        apvtsManager->setBoolValue (paramId, newState);
    }

    linkToggled (newState);
}

void LinkSwitch::copyValue (const juce::String& sourceId, const juce::String& targetId)
{
    const auto value = apvtsManager->getNormalisedValue (sourceId);
    const ChangeGesture gesture (*apvtsManager, { targetId });
    apvtsManager->setValueNotifyingHost (targetId, value);
}

} // namespace tessaline
