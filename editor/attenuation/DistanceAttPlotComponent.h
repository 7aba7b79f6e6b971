#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline
{

/** Draws an attenuation curve and the region below it, both given in unit coordinates
    (x and y from 0 to 1, y downwards) and stretched over the component. */
class DistanceAttPlotComponent : public juce::Component
{
public:
    explicit DistanceAttPlotComponent (juce::Colour colour);

    void paint (juce::Graphics& g) override;

    juce::Path curvePath, fillPath;

private:
    static constexpr float fillAlpha = 0.2f;
    static constexpr float curveThickness = 1.0f;

    const juce::Colour colour;
};

} // namespace tessaline
