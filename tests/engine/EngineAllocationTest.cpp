#include "engine/AmbisonicEncoder.h"

#include "FakeStateProvider.h"
#include "core/ParameterIds.h"
#include "engine/AmbisonicSceneRotator.h"
#include "engine/FormatConverter.h"
#include "engine/AmbisonicTranscoder.h"
#include "engine/Panner3D.h"

#include "engine/AmbisonicChannelSets.h"
#include "support/AllocationCounter.h"
#include "support/BusLayouts.h"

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
    const auto layout = klvtest::busesLayout (juce::AudioChannelSet::discreteChannels (8), makeAmbisonicChannelSet (7));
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
    const auto layout = klvtest::busesLayout (makeAmbisonicChannelSet (7), makeAmbisonicChannelSet (7));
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

TEST (EngineAllocation, pannerBlocksWithMovingSourcesAllocateNothing)
{
    klvtest::FakeStateProvider provider (39, 22);
    Panner3D panner (&provider);
    const auto layout = klvtest::discreteLayout (24, 8);
    ASSERT_TRUE (panner.setBusesLayout (layout));
    panner.prepareToPlay (48000.0, 128);

    juce::AudioBuffer<float> buffer (24, 300);
    juce::MidiBuffer midi;

    for (int block = 0; block < 4; ++block)
    {
        provider.setPositions (PositionList (24, juce::Vector3D<double> (block * 0.5, 1.0, -0.5)));
        provider.slot (block).shelf.publish ({ 0.9f, 0.1f, 0.0f, 0.0f, 0.0f });

        klvtest::ScopedAllocationCounter counter;
        panner.processBlock (buffer, midi);
        EXPECT_EQ (counter.getCount(), 0u) << block;
    }
}

TEST (EngineAllocation, transcoderAcrossOrderChangesAllocatesNothing)
{
    klvtest::FakeStateProvider provider (3, 39);
    provider.set (ParameterIds::TranscodingOrder(), 7.0f);
    AmbisonicTranscoder transcoder (&provider, 39);
    const auto layout = klvtest::discreteLayout (8, 24);
    ASSERT_TRUE (transcoder.setBusesLayout (layout));
    transcoder.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (24, 256);
    juce::MidiBuffer midi;
    transcoder.processBlock (buffer, midi);

    for (const auto order : { 3.0f, 3.0f, 1.0f, 7.0f, 7.0f })
    {
        provider.set (ParameterIds::TranscodingOrder(), order);
        klvtest::ScopedAllocationCounter counter;
        transcoder.processBlock (buffer, midi);
        EXPECT_EQ (counter.getCount(), 0u) << order;
    }
}
