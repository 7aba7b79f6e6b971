#pragma once

#include "core/ChannelConfigs.h"

#include <vector>

namespace tessaline
{

/** A cell of the 3-D view's 8 x 8 texture atlases: column from the left, row from the
    bottom of the picture. */
struct AtlasCell
{
    int column = 0, row = 0;

    bool operator== (const AtlasCell& other) const { return column == other.column && row == other.row; }
};

/** Whether a speaker kind is a low-frequency channel, which has no picture of its own. */
bool isLfe (SpeakerId kind);

/** The cells of the sources' atlas and of the speakers' atlas: the picture of each
    speaker kind, and the few pictures that are no speaker. The LFE kinds map to the
    empty cell: they have no picture. */
AtlasCell sourceAtlasCell (SpeakerId kind);
AtlasCell speakerAtlasCell (SpeakerId kind);

/** The cells of every channel of a configuration, in channel order. */
std::vector<AtlasCell> sourceAtlasCells (ChannelConfigId inputConfig);
std::vector<AtlasCell> speakerAtlasCells (ChannelConfigId outputConfig);

namespace atlasCells
{
constexpr int cellsPerSide = 8;
constexpr AtlasCell groupHandle { 0, 7 }, glowRing { 1, 7 }, empty { 3, 7 };
constexpr AtlasCell headphone { 0, 7 }, shadow { 7, 7 };
} // namespace atlasCells

} // namespace tessaline
