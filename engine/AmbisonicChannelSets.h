#pragma once

#include "core/ChannelConfigs.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace tessaline
{

/** ACN channel set of an order; orders 6 and 7 travel as discrete channels, beyond the framework's ambisonic sets. */
juce::AudioChannelSet makeAmbisonicChannelSet (int order);

/** The bus channel set of an ambisonic configuration (FuMa ids carry the ACN set of their order); disabled for others. */
juce::AudioChannelSet getAmbisonicChannelSet (ChannelConfigId id);

/** 7 for any 64-channel set, 6 for any 49-channel set, else the framework's ambisonic order (-1 if none). */
int getAmbisonicOrderOfChannelSet (const juce::AudioChannelSet& set);

} // namespace tessaline
