/*
 * Uses a scoped allocation counter to check that the engine's processors allocate no heap memory
 * in processBlock. The first test shows that the counter notices one allocation. The later tests
 * change a parameter between blocks, counting only around the calls. The parameters are the
 * encoder's order, the rotator's yaw, the panner's positions and shelf values, and the
 * transcoder's order. The chain test builds whole graphs for several input and output pairs. It
 * processes blocks while the binaural renderer loads and after it is ready, with fixed and varying
 * block lengths.
 */
#include "engine/AmbisonicEncoder.h"

#include "support/FakeStateProvider.h"
#include "core/ParameterIds.h"
#include "engine/AmbisonicSceneRotator.h"
#include "engine/FormatConverter.h"
#include "engine/AmbisonicTranscoder.h"
#include "engine/BinauralProcessor.h"
#include "engine/GainProcessor.h"
#include "engine/GraphFactory.h"
#include "engine/Panner3D.h"
#include "support/MessagePump.h"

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
    // Exactly one allocation is expected, so the counter is active and nothing else allocates in
    // this scope.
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

    // The counter starts after preparing, so only setOrder and processBlock are counted.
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

    // 0.5 comes twice, so an unchanged value is covered as well as changes in both directions.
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
        // The positions move every block, and each block publishes to a different slot's shelf.
        provider.setPositions (PositionList (24, juce::Vector3D<double> (block * 0.5, 1.0, -0.5)));
        provider.slot (block).shelf.publish ({ 0.9f, 0.1f, 0.0f, 0.0f, 0.0f });

        // A counter per block makes a failure name the block that allocated.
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
    // A first, uncounted block, so the counted blocks only see order changes.
    transcoder.processBlock (buffer, midi);

    // Covers an unchanged order, steps down, and a jump straight from 1 to 7.
    for (const auto order : { 3.0f, 3.0f, 1.0f, 7.0f, 7.0f })
    {
        provider.set (ParameterIds::TranscodingOrder(), order);
        klvtest::ScopedAllocationCounter counter;
        transcoder.processBlock (buffer, midi);
        EXPECT_EQ (counter.getCount(), 0u) << order;
    }
}

TEST (EngineAllocation, chainBlocksAllocateNothingWhateverTheirLength)
{
    const std::vector<std::pair<const char*, const char*>> pairs {
        { "7th Order Ambisonic", "22.2ch" },
        { "7th Order Ambisonic", "7th Order Ambisonic" },
        { "22.2ch", "7.1.4ch" },
        { "Stereo", "Binaural(QSB)" },
    };
    const std::vector<int> fixedLengths (6, 512);
    // The lengths include 1 and 4096, above the 512 the chain is prepared for, and they change
    // from call to call.
    const std::vector<int> varyingLengths { 1, 64, 512, 4096, 300, 1, 4096, 512 };

    for (const auto& [inputName, outputName] : pairs)
    {
        SCOPED_TRACE (std::string (inputName) + " -> " + outputName);
        const auto input = getConfigIdFromName (inputName, false), output = getConfigIdFromName (outputName, true);
        klvtest::FakeStateProvider provider (input, output);
        provider.setPositions (PositionList (getNumChannels (input), juce::Vector3D<double> (0.5, 1.0, -0.5)));
        // The chain is built from the provider, the input and output configurations, and two
        // further arguments, both 0.
        auto chain = GraphFactory::create()->createGraph (&provider, { input, output }, 0.0, 0);
        chain->chain.prepareToPlay (48000.0, 512);
        chain->gainProcessor->setGain (1.0f);

        // 4096 frames are allocated up front, so the setSize calls below with avoidReallocating
        // keep this storage.
        juce::AudioBuffer<float> buffer (juce::jmax (getNumChannels (input), getNumChannels (output)), 4096);
        juce::MidiBuffer midi;

        // The renderer loads its responses in the background: blocks run meanwhile, and after.
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) klvtest::patienceMilliseconds;

        while (! chain->chain.isReadyToSound() && juce::Time::getMillisecondCounter() < deadline)
        {
            // Resizing happens before counting; only processBlock runs inside countAllocations.
            buffer.setSize (buffer.getNumChannels(), 512, false, false, true);
            const auto counts = klvtest::countAllocations ([&] { chain->chain.processBlock (buffer, midi); });
            ASSERT_EQ (counts, klvtest::AllocationCount {}) << "while loading";
            juce::Thread::sleep (1);
        }

        for (const auto* lengths : { &fixedLengths, &varyingLengths })
        {
            for (const auto length : *lengths)
            {
                buffer.setSize (buffer.getNumChannels(), length, false, false, true);
                // applyGain(0) zeroes every channel while keeping the buffer's storage.
                buffer.applyGain (0.0f);

                for (int channel = 0; channel < getNumChannels (input); ++channel)
                    buffer.setSample (channel, 0, 1.0f);

                // The yaw changes with each length, so every block also sees a parameter change.
                provider.set (ParameterIds::Panner3D_YAW(), (float) length / 4096.0f);
                const auto counts = klvtest::countAllocations ([&] { chain->chain.processBlock (buffer, midi); });
                EXPECT_EQ (counts, klvtest::AllocationCount {}) << length;
            }
        }

        EXPECT_TRUE (chain->chain.isReadyToSound());
        // Some channel must carry signal after the last block, so the test cannot pass on a chain
        // that outputs nothing.
        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f) << "the chain must really run";
    }
}
