#pragma once

#include "core/PositionList.h"

#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessaline
{

using ChannelConfigId = int;
using SpeakerId = int;

/** The configurations that the system treats by name. */
namespace ChannelConfigIds
{
    constexpr ChannelConfigId invalid = -1;
    constexpr ChannelConfigId monoOutput = 1;   // one front-centre speaker
    constexpr ChannelConfigId monoInput = 2;    // one source at the group centre
    constexpr ChannelConfigId stereo = 3;
    constexpr ChannelConfigId binaural = 4;
    constexpr ChannelConfigId cube = 22;        // the eight corners that speaker inputs are panned into
}

/** What the channels of a configuration carry. */
enum class ChannelConfigKind
{
    invalid,
    speakers,       // a speaker each, mono and stereo included
    binaural,       // two ears
    ambisonic,      // ACN order
    fuMa            // FuMa order
};

struct SpeakerEntry
{
    juce::Vector3D<double> position;
    juce::String label;
    int isLfe = 0;
};

struct ChannelConfigEntry
{
    std::vector<int> speakers;
    juce::String name;
};

/** Every access by key into the constant tables goes through here, so that a missing
    key always raises the same error, whatever the standard library says. */
template <typename Map>
const typename Map::mapped_type& tableAt (const Map& table, const typename Map::key_type& key)
{
    const auto found = table.find (key);

    if (found == table.end())
        throw std::out_of_range ("invalid unordered_map<K, T> key");

    return found->second;
}

/** The constant tables. Each is built on first use, so they exist before any reader
    whatever the order in which the library's initialisers run. */
const std::unordered_map<SpeakerId, SpeakerEntry>& speakerTable();
const std::unordered_map<ChannelConfigId, ChannelConfigEntry>& channelConfigTable();
const std::unordered_map<int, juce::String>& curveNameTable();
const std::unordered_map<int, juce::String>& shapeNameTable();

/** The one place that knows the kinds: every reader that treats kinds apart asks here. */
ChannelConfigKind getConfigKind (ChannelConfigId id);
bool isSpeakerConfig (ChannelConfigId id);
bool isBinauralConfig (ChannelConfigId id);
bool isAmbisonicConfig (ChannelConfigId id);   // ACN or FuMa
bool isFuMaConfig (ChannelConfigId id);

/** Whether a configuration is offered on that side (LCR, LRS and LRCS, the input form of
    mono and FuMa are inputs only; the output form of mono and binaural outputs only). */
bool isOnConfigList (ChannelConfigId id, bool isOutput);

int getNumChannels (ChannelConfigId id);
int getAmbisonicOrder (ChannelConfigId id);
const juce::String& getConfigName (ChannelConfigId id);
PositionList getSpeakerPositions (ChannelConfigId id);
std::set<int> getConfigsUpTo (int maxChannels);
std::set<int> getConfigList (bool isOutput);
int getConfigChoiceIndex (ChannelConfigId id, bool isOutput);
ChannelConfigId getConfigIdFromName (const juce::String& name, bool isOutput);
bool hasConfigWithNumChannels (int numChannels);

/** The configurations of the set with the fewest and with the most channels, as ids
    ((-1, -1) for an empty set). */
std::pair<ChannelConfigId, ChannelConfigId> getMinMaxConfigsByNumChannels (const std::set<int>& configs);

} // namespace tessaline
