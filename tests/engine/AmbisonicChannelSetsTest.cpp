/*
 * Checks the mapping between ambisonic orders, numbered channel configurations and JUCE channel
 * sets, in both directions.
 */
#include "engine/AmbisonicChannelSets.h"

#include <gtest/gtest.h>

using namespace tessaline;
using Set = juce::AudioChannelSet;

TEST (AmbisonicChannelSets, ordersConfigsAndSets)
{
    // Orders up to 5 map to JUCE ambisonic sets, for example (5 + 1)² = 36 channels. Orders 6 and
    // 7 map to plain discrete sets of 49 and 64 channels.
    EXPECT_EQ (makeAmbisonicChannelSet (5), Set::ambisonic (5));
    EXPECT_EQ (makeAmbisonicChannelSet (5).size(), 36);
    EXPECT_EQ (makeAmbisonicChannelSet (6), Set::discreteChannels (49));
    EXPECT_EQ (makeAmbisonicChannelSet (7), Set::discreteChannels (64));

    const struct { int id; Set expected; } configs[] = {
        { 40, Set::ambisonic (1) }, { 43, Set::ambisonic (1) }, { 41, Set::ambisonic (2) }, { 45, Set::ambisonic (3) },
        { 46, Set::ambisonic (4) }, { 47, Set::ambisonic (5) }, { 48, Set::discreteChannels (49) },
        { 49, Set::discreteChannels (64) }, { 22, Set::disabled() }, { -1, Set::disabled() },
    };

    for (const auto& c : configs)
        EXPECT_EQ (getAmbisonicChannelSet (c.id), c.expected) << c.id;

    // An order comes back from a discrete set only for 49 and 64 channels. So 16 discrete
    // channels, although that is (3 + 1)², give -1 just as stereo does.
    const struct { Set set; int order; } orders[] = {
        { Set::discreteChannels (64), 7 }, { Set::discreteChannels (49), 6 }, { Set::ambisonic (3), 3 },
        { Set::ambisonic (0), 0 }, { Set::discreteChannels (16), -1 }, { Set::stereo(), -1 },
    };

    for (const auto& c : orders)
        EXPECT_EQ (getAmbisonicOrderOfChannelSet (c.set), c.order) << c.set.getDescription();
}
