#include "engine/AmbisonicEncoder.h"

#include "FakeStateProvider.h"
#include "core/ParameterIds.h"
#include "engine/AmbisonicSceneRotator.h"
#include "engine/FormatConverter.h"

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

TEST (EngineAllocation, rotatorAndConverterBlocksAllocateNothing)
{
    klvtest::FakeStateProvider provider (49, 49);
    AmbisonicSceneRotator rotator (&provider, 49, 49);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (makeAmbisonicChannelSet (7));
    layout.outputBuses.add (makeAmbisonicChannelSet (7));
    ASSERT_TRUE (rotator.setBusesLayout (layout));
    rotator.prepareToPlay (48000.0, 256);

    FormatConverter converter;
    converter.setConversionType (FormatConverter::fumaToAcn);

    juce::AudioBuffer<float> buffer (64, 512);
    juce::MidiBuffer midi;
    klvtest::ScopedAllocationCounter counter;

    for (const auto yaw : { 0.0f, 0.5f, 0.5f, -2.0f })
    {
        provider.set (ParameterIds::Panner3D_YAW(), yaw);
        rotator.processBlock (buffer, midi);
        converter.processBlock (buffer, midi);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}
