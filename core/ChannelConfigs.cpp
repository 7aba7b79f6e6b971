/*
 * Holds the fixed catalogue of speakers and channel configurations and answers questions about
 * configuration ids. Speakers map to a unit-sphere position, a label and an LFE flag.
 * Configurations map to an ordered list of speaker ids and a display name. Both tables are built
 * once, on first use, as function-local statics. Id ranges classify a configuration as speakers,
 * binaural, FuMa or ambisonic, and that kind decides channel counts, ambisonic order and which
 * input or output choice lists include it.
 */
#include "core/ChannelConfigs.h"

#include "core/PositionMath.h"

#include <algorithm>
#include <cmath>

namespace tessaline
{

namespace
{
    // Azimuth is in degrees and elevation in radians, so cube corners can use an exact computed
    // elevation; the radius is always 1.
    SpeakerEntry speakerAt (const char* label, double azimuthDegrees, double elevationRadians)
    {
        return { sphericalToCartesian (1.0, juce::degreesToRadians (azimuthDegrees), elevationRadians), label, 0 };
    }

    SpeakerEntry speakerAtDegrees (const char* label, double azimuthDegrees, double elevationDegrees)
    {
        return speakerAt (label, azimuthDegrees, juce::degreesToRadians (elevationDegrees));
    }

    // LFE and centre-of-room speakers have no direction and sit at the origin.
    SpeakerEntry speakerAtOrigin (const char* label, int isLfe)
    {
        return { {}, label, isLfe };
    }

    std::unordered_map<SpeakerId, SpeakerEntry> makeSpeakerTable()
    {
        // Elevation of a cube corner seen from the centre: asin(1/sqrt(3)), about 35.26 degrees,
        // used by the 8-channel cube speakers.
        const auto ce = std::asin (1.0 / std::sqrt (3.0));

        return {
            { 0, speakerAtDegrees ("L", -30, 0) },      { 1, speakerAtDegrees ("R", 30, 0) },
            { 2, speakerAtDegrees ("C", 0, 0) },        { 3, speakerAtDegrees ("B", 180, 0) },
            { 4, speakerAtDegrees ("Ls", -110, 0) },    { 5, speakerAtDegrees ("Rs", 110, 0) },
            { 6, speakerAtDegrees ("Ls", -135, 0) },    { 7, speakerAtDegrees ("Rs", 135, 0) },
            { 8, speakerAtDegrees ("SL", -90, 0) },     { 9, speakerAtDegrees ("SR", 90, 0) },
            { 10, speakerAtOrigin ("C", 0) },
            { 11, speakerAtDegrees ("LC", -15, 0) },    { 12, speakerAtDegrees ("RC", 15, 0) },
            { 13, speakerAtDegrees ("L", -45, 0) },     { 14, speakerAtDegrees ("R", 45, 0) },
            { 15, speakerAtDegrees ("L", -72, 0) },     { 16, speakerAtDegrees ("R", 72, 0) },
            { 17, speakerAtDegrees ("Ls", -144, 0) },   { 18, speakerAtDegrees ("Rs", 144, 0) },
            { 19, speakerAtDegrees ("L", -30, 0) },     { 20, speakerAtDegrees ("R", 30, 0) },
            { 21, speakerAtDegrees ("SL", -90, 0) },    { 22, speakerAtDegrees ("SR", 90, 0) },
            { 23, speakerAtDegrees ("Ls", -150, 0) },   { 24, speakerAtDegrees ("Rs", 150, 0) },
            { 25, speakerAt ("BFL", -45, -ce) },        { 26, speakerAt ("BFR", 45, -ce) },
            { 27, speakerAt ("BRL", -135, -ce) },       { 28, speakerAt ("BRR", 135, -ce) },
            { 29, speakerAt ("TFL", -45, ce) },         { 30, speakerAt ("TFR", 45, ce) },
            { 31, speakerAt ("TRL", -135, ce) },        { 32, speakerAt ("TRR", 135, ce) },
            { 33, speakerAtDegrees ("TFL", -45, 40) },  { 34, speakerAtDegrees ("TFR", 45, 40) },
            { 35, speakerAtDegrees ("TBL", -135, 40) }, { 36, speakerAtDegrees ("TBR", 135, 40) },
            { 37, speakerAtDegrees ("Top", 0, 90) },    { 38, speakerAtDegrees ("TFC", 0, 40) },
            { 39, speakerAtDegrees ("TFL", -30, 35) },  { 40, speakerAtDegrees ("TFR", 30, 35) },
            { 41, speakerAtDegrees ("TBL", -110, 35) }, { 42, speakerAtDegrees ("TBR", 110, 35) },
            { 43, speakerAtDegrees ("TFC", 0, 35) },
            { 44, speakerAtDegrees ("TSL", -90, 40) },  { 45, speakerAtDegrees ("TSR", 90, 40) },
            { 46, speakerAtDegrees ("Ls", -150, 0) },   { 47, speakerAtDegrees ("Rs", 150, 0) },
            { 48, speakerAtDegrees ("LC", -22.5, 0) },  { 49, speakerAtDegrees ("RC", 22.5, 0) },
            { 50, speakerAtDegrees ("TB", 180, 40) },   { 51, speakerAtDegrees ("BFC", 0, -30) },
            { 52, speakerAtDegrees ("BFL", -45, -30) }, { 53, speakerAtDegrees ("BFR", 45, -30) },
            { 54, speakerAtOrigin ("LFE", 1) },         { 55, speakerAtOrigin ("LFE", 1) },
        };
    }

    std::unordered_map<ChannelConfigId, ChannelConfigEntry> makeChannelConfigTable()
    {
        // Speaker lists give channel order. Ambisonic entries have empty lists because their
        // channel count comes from their order.
        return {
            { -1, { {}, "Invalid" } },
            { 1, { { 2 }, "Mono" } },
            { 2, { { 10 }, "Mono" } },
            { 3, { { 0, 1 }, "Stereo" } },
            { 4, { { 0, 1 }, "Binaural(QSB)" } },
            { 5, { { 0, 2, 1 }, "LCR" } },
            { 6, { { 0, 1, 3 }, "LRS" } },
            { 7, { { 0, 1, 2, 3 }, "LRCS" } },
            { 8, { { 13, 14, 6, 7 }, "Quad" } },
            { 9, { { 0, 1, 2, 4, 5 }, "5.0ch" } },
            { 10, { { 15, 2, 16, 17, 18 }, "Pentagonal" } },
            { 11, { { 0, 1, 2, 54, 4, 5 }, "5.1ch" } },
            { 12, { { 0, 1, 2, 4, 5, 3 }, "6.0ch" } },
            { 13, { { 0, 1, 4, 5, 8, 9 }, "6.0ch(Music)" } },
            { 14, { { 19, 20, 21, 22, 23, 24 }, "Hexagonal" } },
            { 15, { { 0, 1, 2, 54, 4, 5, 3 }, "6.1ch" } },
            { 16, { { 0, 1, 54, 4, 5, 8, 9 }, "6.1ch(Music)" } },
            { 17, { { 0, 1, 2, 8, 9, 6, 7 }, "7.0ch" } },
            { 18, { { 0, 1, 2, 4, 5, 11, 12 }, "7.0ch(SDDS)" } },
            { 19, { { 0, 1, 2, 54, 8, 9, 6, 7 }, "7.1ch" } },
            { 20, { { 0, 1, 2, 54, 4, 5, 11, 12 }, "7.1ch(SDDS)" } },
            { 21, { { 13, 14, 2, 6, 7, 3, 8, 9 }, "Octagonal" } },
            { 22, { { 25, 26, 27, 28, 29, 30, 31, 32 }, "8ch Cube" } },
            { 23, { { 0, 1, 2, 4, 5, 33, 34, 35, 36 }, "5.0.4ch" } },
            { 24, { { 0, 1, 2, 54, 4, 5, 33, 34, 35, 36 }, "5.1.4ch" } },
            { 25, { { 0, 1, 2, 8, 9, 6, 7, 33, 34, 35, 36 }, "7.0.4ch" } },
            { 26, { { 0, 1, 2, 54, 8, 9, 6, 7, 33, 34, 35, 36 }, "7.1.4ch" } },
            { 27, { { 0, 1, 2, 8, 9, 6, 7, 44, 45 }, "7.0.2ch" } },
            { 28, { { 0, 1, 2, 54, 8, 9, 6, 7, 44, 45 }, "7.1.2ch" } },
            { 29, { { 0, 1, 2, 4, 5, 33, 34, 35, 36, 37 }, "5.0.5ch" } },
            { 30, { { 0, 1, 2, 54, 4, 5, 33, 34, 35, 36, 37 }, "5.1.5ch" } },
            { 31, { { 0, 1, 2, 8, 9, 6, 7, 33, 34, 35, 36, 37 }, "7.0.5ch" } },
            { 32, { { 0, 1, 2, 54, 8, 9, 6, 7, 33, 34, 35, 36, 37 }, "7.1.5ch" } },
            { 33, { { 0, 1, 2, 54, 4, 5, 39, 40, 41, 42 }, "Auro 5.1.4ch" } },
            { 34, { { 0, 1, 2, 54, 4, 5, 39, 40, 41, 42, 37 }, "Auro 5.1.5ch" } },
            { 35, { { 0, 1, 2, 54, 4, 5, 39, 40, 41, 42, 37, 38 }, "Auro 5.1.6ch" } },
            { 36, { { 0, 1, 2, 54, 4, 5, 46, 47, 39, 40, 41, 42 }, "Auro 7.1.4ch" } },
            { 37, { { 0, 1, 2, 54, 4, 5, 46, 47, 39, 40, 41, 42, 37 }, "Auro 7.1.5ch" } },
            { 38, { { 0, 1, 2, 54, 4, 5, 46, 47, 39, 40, 41, 42, 37, 43 }, "Auro 7.1.6ch" } },
            { 39, { { 13, 14, 2, 54, 6, 7, 48, 49, 3, 55, 8, 9, 33, 34, 38, 37, 35, 36, 44, 45, 50, 51, 52, 53 }, "22.2ch" } },
            { 40, { {}, "1st Order Ambisonic(FuMa)" } },
            { 41, { {}, "2nd Order Ambisonic(FuMa)" } },
            { 42, { {}, "3rd Order Ambisonic(FuMa)" } },
            { 43, { {}, "1st Order Ambisonic" } },
            { 44, { {}, "2nd Order Ambisonic" } },
            { 45, { {}, "3rd Order Ambisonic" } },
            { 46, { {}, "4th Order Ambisonic" } },
            { 47, { {}, "5th Order Ambisonic" } },
            { 48, { {}, "6th Order Ambisonic" } },
            { 49, { {}, "7th Order Ambisonic" } },
        };
    }

    // Largest channel count a configuration may have to be offered; 7th order ambisonics needs
    // exactly 64.
    constexpr int largestBus = 64;

    // Configurations from LCR through 22.2 are speaker layouts; the ids below mark the range ends
    // used to classify them.
    constexpr ChannelConfigId firstSpeakerLayout = 5, lastSpeakerLayout = 39;
    constexpr ChannelConfigId lcr = 5, lrs = 6, lrcs = 7;
    constexpr ChannelConfigId firstFuMa = 40, lastFuMa = 42, firstAmbisonic = 43, lastAmbisonic = 49;
}

const std::unordered_map<SpeakerId, SpeakerEntry>& speakerTable()
{
    static const auto table = makeSpeakerTable();
    return table;
}

const std::unordered_map<ChannelConfigId, ChannelConfigEntry>& channelConfigTable()
{
    static const auto table = makeChannelConfigTable();
    return table;
}

const std::unordered_map<int, juce::String>& curveNameTable()
{
    // Keys match the integer values of the curve and shape enums.
    static const std::unordered_map<int, juce::String> table { { 0, "Cosine" }, { 1, "Linear" }, { 2, "Off" } };
    return table;
}

const std::unordered_map<int, juce::String>& shapeNameTable()
{
    static const std::unordered_map<int, juce::String> table { { 0, "Cubic" }, { 1, "Spherical" } };
    return table;
}

ChannelConfigKind getConfigKind (ChannelConfigId id)
{
    using namespace ChannelConfigIds;

    // Anything not matched by a range below, including -1, is invalid.
    if (id == monoOutput || id == monoInput || id == stereo || (id >= firstSpeakerLayout && id <= lastSpeakerLayout))
        return ChannelConfigKind::speakers;

    if (id == binaural)
        return ChannelConfigKind::binaural;

    if (id >= firstFuMa && id <= lastFuMa)
        return ChannelConfigKind::fuMa;

    if (id >= firstAmbisonic && id <= lastAmbisonic)
        return ChannelConfigKind::ambisonic;

    return ChannelConfigKind::invalid;
}

bool isSpeakerConfig (ChannelConfigId id)    { return getConfigKind (id) == ChannelConfigKind::speakers; }
bool isBinauralConfig (ChannelConfigId id)   { return getConfigKind (id) == ChannelConfigKind::binaural; }
bool isFuMaConfig (ChannelConfigId id)       { return getConfigKind (id) == ChannelConfigKind::fuMa; }

bool isAmbisonicConfig (ChannelConfigId id)
{
    const auto kind = getConfigKind (id);
    // FuMa counts as ambisonic here; isFuMaConfig separates the two when needed.
    return kind == ChannelConfigKind::ambisonic || kind == ChannelConfigKind::fuMa;
}

bool isOnConfigList (ChannelConfigId id, bool isOutput)
{
    using namespace ChannelConfigIds;

    if (getConfigKind (id) == ChannelConfigKind::invalid)
        return false;

    // Outputs leave out the input mono, LCR, LRS, LRCS and every FuMa id; inputs leave out the
    // output mono and binaural.
    if (isOutput)
        return id != monoInput && id != lcr && id != lrs && id != lrcs && ! isFuMaConfig (id);

    return id != monoOutput && id != binaural;
}

int getAmbisonicOrder (ChannelConfigId id)
{
    switch (getConfigKind (id))
    {
        // Order follows position in the range, e.g. id 42 gives 3 and id 45 gives 3.
        case ChannelConfigKind::fuMa:       return id - firstFuMa + 1;
        case ChannelConfigKind::ambisonic:  return id - firstAmbisonic + 1;
        case ChannelConfigKind::invalid:
        case ChannelConfigKind::speakers:
        case ChannelConfigKind::binaural:   break;
    }

    return -1;
}

int getNumChannels (ChannelConfigId id)
{
    const auto& entry = tableAt (channelConfigTable(), id);

    // Ambisonic order n needs (n + 1)^2 channels, e.g. order 3 gives 16 and order 7 gives 64.
    // Speaker layouts count their speakers, e.g. 22.2 gives 24.
    if (isAmbisonicConfig (id))
    {
        const auto order = getAmbisonicOrder (id);
        return (order + 1) * (order + 1);
    }

    return (int) entry.speakers.size();
}

const juce::String& getConfigName (ChannelConfigId id)
{
    return tableAt (channelConfigTable(), id).name;
}

PositionList getSpeakerPositions (ChannelConfigId id)
{
    PositionList positions;

    // Positions come out in the configuration's channel order.
    for (auto speaker : tableAt (channelConfigTable(), id).speakers)
        positions.push_back (tableAt (speakerTable(), speaker).position);

    return positions;
}

std::set<int> getConfigsUpTo (int maxChannels)
{
    std::set<int> configs;

    // The invalid entry is skipped; the set keeps ids in ascending order.
    for (const auto& [id, entry] : channelConfigTable())
        if (id != -1 && getNumChannels (id) <= maxChannels)
            configs.insert (id);

    return configs;
}

std::set<int> getConfigList (bool isOutput)
{
    std::set<int> configs;

    // Every choice list starts from configurations of at most 64 channels, then the direction
    // filter is applied.
    for (auto id : getConfigsUpTo (largestBus))
        if (isOnConfigList (id, isOutput))
            configs.insert (id);

    return configs;
}

int getConfigChoiceIndex (ChannelConfigId id, bool isOutput)
{
    // The index is the id's place in the ascending list for this direction, or -1 when the id is
    // not on it.
    const auto configs = getConfigList (isOutput);
    const auto found = configs.find (id);
    return found == configs.end() ? -1 : (int) std::distance (configs.begin(), found);
}

ChannelConfigId getConfigIdFromName (const juce::String& name, bool isOutput)
{
    for (const auto& [id, entry] : channelConfigTable())
    {
        // Names repeat, so the first matching entry in the table's unspecified order wins.
        if (id == -1 || entry.name != name)
            continue;

        // Either mono entry resolves to the mono id for the requested direction, so which one
        // matched first does not matter.
        if (id == ChannelConfigIds::monoOutput || id == ChannelConfigIds::monoInput)
            return isOutput ? ChannelConfigIds::monoOutput : ChannelConfigIds::monoInput;

        return id;
    }

    return -1;
}

bool hasConfigWithNumChannels (int numChannels)
{
    // Only configurations no larger than the target can match exactly, e.g. 3 matches LCR and 16
    // matches 3rd order ambisonics.
    const auto configs = getConfigsUpTo (numChannels);
    return std::any_of (configs.begin(), configs.end(), [numChannels] (int id) { return getNumChannels (id) == numChannels; });
}

std::pair<ChannelConfigId, ChannelConfigId> getMinMaxConfigsByNumChannels (const std::set<int>& configs)
{
    if (configs.empty())
        return { -1, -1 };

    // Compared by channel count: ties give the first config for the minimum and the last for the
    // maximum, in ascending id order. An empty set returns -1 for both.
    const auto [fewest, most] = std::minmax_element (configs.begin(), configs.end(),
                                                     [] (int a, int b) { return getNumChannels (a) < getNumChannels (b); });
    return { *fewest, *most };
}

} // namespace tessaline
