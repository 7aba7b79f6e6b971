#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline
{

/** An ambisonic input as one picture of the sound field seen from above, turned by the
    yaw. The picture takes no clicks, so the whole component takes them. */
class AmbisonicVisualizerComponent : public juce::Component
{
public:
    AmbisonicVisualizerComponent();

    void resized() override;

    /** Turns the picture clockwise on screen by a positive yaw, about its centre. */
    void turn (float yaw);

    juce::ImageComponent image;

private:
    static constexpr double imageShare = 0.65;

    float turnedBy = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (AmbisonicVisualizerComponent)
};

} // namespace tessaline
