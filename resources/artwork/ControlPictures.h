#pragma once

#include "DrawingKit.h"

namespace artwork
{

/** The pictures the value views show over the skin: knob indicators, link switches,
    the master-gain fader cap, the transcoding-order gauge and the attenuation handles. */
juce::Image drawKnobIndicator (const DrawingKit& kit, juce::Colour colour, int width);
juce::Image drawLink (const DrawingKit& kit, bool joined);
juce::Image drawSliderHandle (const DrawingKit& kit);
juce::Image drawTranscodeGauge (const DrawingKit& kit, int order);
juce::Image drawAttenuationHandle (const DrawingKit& kit, juce::Colour colour);

} // namespace artwork
