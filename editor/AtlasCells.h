#pragma once

#include "core/ChannelConfigs.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tessaline
{

/** A cell of the 3-D view's texture atlases: 8 x 8 cells, row 0 at the bottom of the image. */
struct AtlasCell
{
    int column = 0, row = 0;

    static constexpr int cellsPerSide = 8;

    /** The cell's corner in texture coordinates; a cell spans 1 / 8 of them. */
    juce::Point<float> getTextureOffset() const noexcept;

    bool operator== (const AtlasCell& other) const noexcept  { return column == other.column && row == other.row; }
};

namespace AtlasCells
{
    constexpr AtlasCell groupHandle { 0, 7 }, glowRing { 1, 7 }, empty { 3, 7 };  // source atlas
    constexpr AtlasCell headphone { 0, 7 }, shadow { 7, 7 };                      // speaker atlas
}

/** The labelled disc of a speaker kind in the source atlas (an LFE channel has the empty cell). */
AtlasCell sourceAtlasCell (SpeakerId kind);

/** The loudspeaker picture of a speaker kind in the speaker atlas. */
AtlasCell speakerAtlasCell (SpeakerId kind);

/** One source cell per channel of an input configuration, in channel order. */
std::vector<AtlasCell> sourceAtlasCells (ChannelConfigId inputConfig);

/** One speaker cell per speaker of an output configuration; the headphone for binaural output. */
std::vector<AtlasCell> speakerAtlasCells (ChannelConfigId outputConfig);

} // namespace tessaline
