/*
 * Scales every block by the master gain. When the gain has changed, the block gets one linear ramp
 * from the old value to the new one, and later blocks are held at the new gain.
 */
#include "engine/GainProcessor.h"

namespace tessaline
{

void GainProcessor::prepareToPlay (double, int)
{
    previousGain = gain;
}

void GainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto target = gain.load();

    if (target != previousGain)
    {
        buffer.applyGainRamp (0, buffer.getNumSamples(), previousGain, target);
        previousGain = target;
        return;
    }

    buffer.applyGain (target);
}

} // namespace tessaline
