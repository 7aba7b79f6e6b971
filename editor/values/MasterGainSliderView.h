#pragma once

#include "editor/input/GenericMouseListener.h"
#include "trellis/View.h"

namespace tessaline
{

class ApvtsManager;

/** The master gain as a vertical slider: a handle that follows the parameter 30 times a
    second, dragged in decibels per pixel, with the wheel stepping it over the whole slider. */
class MasterGainSliderView : public trellis::View
{
public:
    explicit MasterGainSliderView (ApvtsManager& manager);

    void resized() override;

    /** The handle picture; a drag moves the gain by the screen pixels moved up. */
    class HandleComponent : public juce::ImageComponent
    {
    public:
        explicit HandleComponent (ApvtsManager& manager);
        ~HandleComponent() override;

        class MouseListener : public GenericMouseListener
        {
        public:
            explicit MouseListener (ApvtsManager& manager);

            void mouseDown (const juce::MouseEvent& e) override;
            void mouseDrag (const juce::MouseEvent& e) override;
            // The slider steps the gain; the handle's own wheel would add its own step on top.
            void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
        };

    private:
        MouseListener mouseListener;
    };

    class MasterGainSliderComponent : public juce::Component,
                                      private juce::Timer
    {
    public:
        explicit MasterGainSliderComponent (ApvtsManager& manager);

        /** Places the handle at the current gain; the timer calls it. */
        void placeHandle();
        const juce::Component& getHandle() const  { return handle; }

        void resized() override;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    private:
        void timerCallback() override  { placeHandle(); }

        HandleComponent handle;
        ApvtsManager* apvtsManager;
    };

    MasterGainSliderComponent& getSliderComponent()  { return sliderComponent; }

private:
    MasterGainSliderComponent sliderComponent;
};

} // namespace tessaline
