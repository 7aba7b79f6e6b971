#include "engine/AmbisonicEncoder.h"

#include "engine/AmbisonicChannelSets.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tessaline;

TEST (EngineAllocation, counterSeesAnAllocation)
{
    klvtest::ScopedAllocationCounter counter;
    auto value = std::make_unique<int> (1);
    EXPECT_EQ (counter.getCount(), 1u);
}

TEST (EngineAllocation, encoderBlocksAndOrderChangesAllocateNothing)
{
    AmbisonicEncoder encoder;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::discreteChannels (8));
    layout.outputBuses.add (makeAmbisonicChannelSet (7));
    ASSERT_TRUE (encoder.setBusesLayout (layout));
    encoder.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (64, 512);
    juce::MidiBuffer midi;

    klvtest::ScopedAllocationCounter counter;

    for (const auto order : { 7, 3, 1, 7 })
    {
        encoder.setOrder (order);

        for (int i = 0; i < 8; ++i)
            buffer.setSample (i, 0, 1.0f);

        encoder.processBlock (buffer, midi);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}
