#include "support/host/SwitchClicks.h"

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

namespace klvtest
{

namespace
{
    constexpr double fadeSeconds = 0.05;
    constexpr double fadeDb = 48.0;
}

int expectSwitchesWithoutClicks (const juce::var& automation, float peak, double sampleRate, int blockSize)
{
    // The fade moves the level by 48 dB in 50 ms, linearly in gain within each block: its
    // steepest part, the first block below unity, changes the gain by this much a sample.
    const auto fadeDbPerBlock = fadeDb * blockSize / (fadeSeconds * sampleRate);
    const auto steepestFadeSlope = (float) ((1.0 - juce::Decibels::decibelsToGain (-fadeDbPerBlock)) / blockSize);

    // Near a switch the output is the running chain's times the fade, so a step there is at
    // most the chain's own step plus its level times the fade's slope. The chain's own steps
    // include the jumps of the automation at block boundaries, which are random draws: the
    // largest one heard while a chain plays on its own, with a quarter more, stands for them.
    const auto playingStep = (float) automation["largestPlayingStep"];
    const auto windowBound = 1.25f * playingStep + peak * steepestFadeSlope;

    // Into and out of the silence between the chains, the output moves from 48 dB down.
    const auto edgeBound = peak * (juce::Decibels::decibelsToGain ((float) -fadeDb) + steepestFadeSlope);

    const auto* switches = automation["switches"].getArray();
    EXPECT_NE (switches, nullptr) << juce::JSON::toString (automation);

    if (switches == nullptr)
        return 0;

    int silences = 0;

    for (const auto& s : *switches)
    {
        SCOPED_TRACE ("switch at sample " + s["sample"].toString() + " to " + s["to"].toString());
        EXPECT_LE ((float) s["largestStep"], windowBound);
        EXPECT_LE ((float) s["stepIntoSilence"], edgeBound);
        EXPECT_LE ((float) s["stepOutOfSilence"], edgeBound);
        silences += (juce::int64) s["silentAt"] >= 0 ? 1 : 0;
    }

    std::cout << "[ switches ] " << switches->size() << " switches; peak " << peak << ", largest playing step " << playingStep
              << ", window bound " << windowBound << ", edge bound " << edgeBound << std::endl;
    return silences;
}

} // namespace klvtest
