/*
 * Maps ambisonic orders to channel sets. Orders up to 5 use the framework's own ambisonic sets,
 * and higher orders use discrete sets that are recognised again by their channel count.
 */
#include "engine/AmbisonicChannelSets.h"

#include "engine/SphericalHarmonics.h"

namespace tessaline
{

namespace
{
    constexpr int largestFrameworkOrder = 5;
}

juce::AudioChannelSet makeAmbisonicChannelSet (int order)
{
    // Order 6 becomes a discrete set of 49 channels, and order 7 one of 64.
    return order <= largestFrameworkOrder ? juce::AudioChannelSet::ambisonic (order)
                                          : juce::AudioChannelSet::discreteChannels (getNumAmbisonicChannels (order));
}

juce::AudioChannelSet getAmbisonicChannelSet (ChannelConfigId id)
{
    return isAmbisonicConfig (id) ? makeAmbisonicChannelSet (getAmbisonicOrder (id))
                                  : juce::AudioChannelSet::disabled();
}

int getAmbisonicOrderOfChannelSet (const juce::AudioChannelSet& set)
{
    // The counts are checked first, since a discrete set reports no ambisonic order of its own.
    for (auto order : { 7, 6 })
        if (set.size() == getNumAmbisonicChannels (order))
            return order;

    return set.getAmbisonicOrder();
}

} // namespace tessaline
