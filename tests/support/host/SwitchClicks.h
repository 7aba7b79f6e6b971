#pragma once

#include <juce_core/juce_core.h>

namespace klvtest
{

/** Checks the configuration switches of an automated render (the "automation" of a klvhost
    render or of a klvgui --stop) for clicks beyond the plug-in's fades, given the render's
    peak; returns how many of them went through a silence between the chains. */
int expectSwitchesWithoutClicks (const juce::var& automation, float peak, double sampleRate, int blockSize);

} // namespace klvtest
