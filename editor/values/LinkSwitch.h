#pragma once

#include "editor/input/CustomizableMouseListener.h"
#include "trellis/View.h"

namespace tessaline
{

class ApvtsManager;

/** The switch's two pictures, one shown at a time. */
class ToggleImageComponent : public juce::ImageComponent
{
public:
    juce::Image onImage, offImage;
};

/** A two-state picture bound to an on/off parameter ("paramId"): a press switches the
    parameter, and the picture follows the parameter 30 times a second from the first paint
    on. An id that names no parameter shows off and switches nothing. */
class LinkSwitch : public trellis::View,
                   private juce::Timer
{
public:
    explicit LinkSwitch (ApvtsManager& manager);
    ~LinkSwitch() override;

    void setProperty (const juce::Identifier& name, const juce::var& value) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** After every click, with the parameter's new state. */
    virtual void linkToggled (bool) {}

    bool isShowingOn() const  { return image.getImage() == image.onImage; }

protected:
    /** One parameter takes another's normalised value, in a gesture of its own. */
    void copyValue (const juce::String& sourceId, const juce::String& targetId);

    ToggleImageComponent image;
    CustomizableMouseListener clickListener;
    ApvtsManager* apvtsManager;
    juce::String paramId;

private:
    void timerCallback() override;
    void toggle();

    JUCE_DECLARE_NON_COPYABLE (LinkSwitch)
};

} // namespace tessaline
