// What a host meets when it takes the plug-in as it comes: the buses and the program that
// the plug-in reports before the host has set anything, through the bare VST3 interfaces.

#include "support/host/BareVst3Host.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <bitset>

using namespace klvtest;
using namespace Steinberg;

namespace
{
    constexpr int busWidth = 24, blockSize = 64;
    const Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 8192, 44100.0 };

    int widthOf (Vst::SpeakerArrangement arrangement)  { return (int) std::bitset<64> (arrangement).count(); }
}

TEST (Vst3Defaults, aHostThatPlaysTheReportedBusesAsTheyAreIsServedAsWhenItSetsThem)
{
    // The ordinary call sequence, which validators run first: no arrangement is set.
    Vst3Instance asReported (std::nullopt, setup);
    ASSERT_TRUE (asReported.ready);

    HostBus input (busWidth, blockSize), output (busWidth, blockSize);
    fillWithNoise (input, 3);
    ASSERT_TRUE (asReported.process (input, output, blockSize));

    const auto reported = asReported.getArrangements();
    ASSERT_TRUE (reported.has_value());
    EXPECT_EQ (widthOf (reported->input), busWidth);
    EXPECT_EQ (widthOf (reported->output), busWidth);

    // Handed back, the reported arrangements are taken and reported unchanged.
    Vst3Instance setExplicitly (reported, setup);
    ASSERT_TRUE (setExplicitly.ready);
    const auto held = setExplicitly.getArrangements();
    ASSERT_TRUE (held.has_value());
    EXPECT_EQ (held->input, reported->input);
    EXPECT_EQ (held->output, reported->output);

    ASSERT_TRUE (playUntilSettled (asReported, busWidth, busWidth, blockSize));
    ASSERT_TRUE (playUntilSettled (setExplicitly, busWidth, busWidth, blockSize));

    HostBus explicitOutput (busWidth, blockSize);

    for (int block = 0; block < 32; ++block)
    {
        fillWithNoise (input, 100 + block);
        ASSERT_TRUE (asReported.process (input, output, blockSize));
        ASSERT_TRUE (setExplicitly.process (input, explicitOutput, blockSize));
        ASSERT_EQ (output.samples, explicitOutput.samples) << "block " << block;
    }

    EXPECT_TRUE (sounds (output));
}

TEST (Vst3Defaults, theSingleProgramHasAName)
{
    Vst3Instance instance (std::nullopt, setup);
    ASSERT_NE (instance.component.object, nullptr);

    Released<Vst::IUnitInfo> units;
    ASSERT_EQ (instance.component.object->queryInterface (Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units.object)), kResultOk);
    ASSERT_EQ (units.object->getProgramListCount(), 1);

    Vst::ProgramListInfo list {};
    ASSERT_EQ (units.object->getProgramListInfo (0, list), kResultOk);
    ASSERT_EQ (list.programCount, 1);

    Vst::String128 name {};
    ASSERT_EQ (units.object->getProgramName (list.id, 0, name), kResultOk);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))), "Default");
}
