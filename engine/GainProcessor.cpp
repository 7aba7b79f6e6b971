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
    ++processedBlocks;

    if (gain != previousGain)
    {
        buffer.applyGainRamp (0, buffer.getNumSamples(), previousGain, gain);
        previousGain = gain;
        return;
    }

    buffer.applyGain (gain);
}

} // namespace tessaline
