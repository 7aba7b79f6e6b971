#pragma once

#include "core/SceneUpdate.h"
#include "editor/input/GenericMouseListener.h"
#include "trellis/View.h"

namespace tessaline
{

class ApvtsManager;

/** The gauge picture of the strip. */
class SliderImageComponent : public juce::ImageComponent {};

/** Sets the order by a drag along the strip, counted from the press. */
class TranscodingQualityManipulator : public GenericMouseListener
{
public:
    explicit TranscodingQualityManipulator (ApvtsManager& manager);

    void mouseDrag (const juce::MouseEvent& e) override;
};

/** The transcoding order as a strip of seven steps, drawn turned 40 degrees
    counter-clockwise. It follows the parameter, also when the host automates it. */
class TranscodingQualitySlider : public trellis::View,
                                 private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit TranscodingQualitySlider (ApvtsManager& manager);
    ~TranscodingQualitySlider() override;

    void resized() override;
    void moved() override;

    /** Shows the current order; on the message thread. */
    void update();

    const juce::Image& getShownImage() const  { return image.getImage(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void turnAboutCentre();

    SliderImageComponent image;
    ApvtsManager* apvtsManager;
    TranscodingQualityManipulator manipulator;
    MessageThreadUpdate<TranscodingQualitySlider> messageThreadUpdate { *this };

    JUCE_DECLARE_NON_COPYABLE (TranscodingQualitySlider)
};

} // namespace tessaline
