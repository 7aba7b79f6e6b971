/*
 * Strokes the curve in the kind's colour, then fills the region under it in the same colour at
 * alpha 0.2.
 */
#include "editor/attenuation/DistanceAttPlotComponent.h"

namespace tessaline
{

DistanceAttPlotComponent::DistanceAttPlotComponent (juce::Colour kindColour)
    : colour (kindColour)
{
}

void DistanceAttPlotComponent::paint (juce::Graphics& g)
{
    // In a 200 by 100 component, the unit point (0.5, 1) lands at (100, 100).
    const auto toComponent = juce::AffineTransform::scale ((float) getWidth(), (float) getHeight());

    g.setColour (colour);
    g.strokePath (curvePath, juce::PathStrokeType (curveThickness), toComponent);
    g.setColour (colour.withAlpha (fillAlpha));
    g.fillPath (fillPath, toComponent);
}

} // namespace tessaline
