/*
 * Checks the atlas lookups against tables copied from the drawn images; cells are (column, row),
 * with rows counted from the bottom. Each speakerTable() kind must find the source disc of its
 * label and its loudspeaker picture. Per-configuration lookups must give one cell per channel, and
 * unknown kinds or configurations must throw std::out_of_range.
 */
#include "editor/AtlasCells.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace tessaline;

// The source atlas as drawn: each labelled disc's cell, rows counted from the image bottom.
const std::map<juce::String, AtlasCell> sourceCellOfLabel {
    { "R", { 0, 0 } }, { "L", { 1, 0 } }, { "C", { 2, 0 } }, { "B", { 3, 0 } },
    { "LC", { 4, 0 } }, { "RC", { 5, 0 } }, { "SL", { 6, 0 } }, { "SR", { 7, 0 } },
    { "Ls", { 0, 1 } }, { "Rs", { 1, 1 } }, { "TB", { 2, 1 } }, { "BFC", { 3, 1 } },
    { "BFL", { 4, 1 } }, { "BFR", { 5, 1 } }, { "BRL", { 6, 1 } }, { "BRR", { 7, 1 } },
    { "TBL", { 0, 2 } }, { "TBR", { 1, 2 } }, { "TFC", { 2, 2 } }, { "TFL", { 3, 2 } },
    { "TFR", { 4, 2 } }, { "TRL", { 5, 2 } }, { "TRR", { 6, 2 } }, { "TSL", { 7, 2 } },
    { "TSR", { 0, 3 } }, { "Top", { 2, 3 } },
    { "LFE", { 3, 7 } },  // empty: the LFE has no picture
};

// The speaker atlas as drawn: the speaker kind in each cell, row by row from the bottom.
const std::vector<std::vector<SpeakerId>> speakerKindsByRow {
    { 27, 25, 28, 26, 31, 29, 32, 30 },
    { 0, 1, 2, 3, 4, 5, 6, 7 },
    { 8, 9, 10, 11, 12, 13, 14, 15 },
    { 16, 17, 18, 19, 20, 21, 22, 23 },
    { 24, 39, 40, 41, 42, 44, 45 },
    { -1, 37, 38, 46, 47, 48, 49, 33 },
    { 34, 35, 36, 50, 51, 52, 53 },
};

TEST (AtlasCells, EverySpeakerKindFindsTheDiscOfItsLabel)
{
    for (const auto& [kind, speaker] : speakerTable())
    {
        SCOPED_TRACE ("kind " + juce::String (kind) + " " + speaker.label);
        ASSERT_EQ (sourceCellOfLabel.count (speaker.label), 1u);
        EXPECT_EQ (sourceAtlasCell (kind), sourceCellOfLabel.at (speaker.label));
    }
}

TEST (AtlasCells, EverySpeakerKindFindsItsLoudspeakerPicture)
{
    // Kinds 43, 54 and 55 are absent from the row table; 54 and 55 share cell (3, 7), which 5.1's
    // fourth channel also gets.
    std::map<SpeakerId, AtlasCell> expected { { 43, { 2, 5 } }, { 54, { 3, 7 } }, { 55, { 3, 7 } } };

    for (int row = 0; row < (int) speakerKindsByRow.size(); ++row)
        for (int column = 0; column < (int) speakerKindsByRow[(size_t) row].size(); ++column)
            if (const auto kind = speakerKindsByRow[(size_t) row][(size_t) column]; kind >= 0)
                expected[kind] = { column, row };

    // Equal sizes mean the drawn rows plus the three extras cover exactly the kinds in
    // speakerTable(), since a repeated kind would shrink the map.
    ASSERT_EQ (expected.size(), speakerTable().size());

    for (const auto& [kind, cell] : expected)
        EXPECT_EQ (speakerAtlasCell (kind), cell) << "kind " << kind;
}

TEST (AtlasCells, ConfigurationsGiveOneCellPerChannel)
{
    const auto fiveOne = 11;
    // 5.1 channels run L, R, C, LFE, Ls, Rs, matching the source cells (1,0), (0,0), (2,0), the
    // empty (3,7), (0,1) and (1,1).
    EXPECT_EQ (sourceAtlasCells (fiveOne),
               (std::vector<AtlasCell> { { 1, 0 }, { 0, 0 }, { 2, 0 }, { 3, 7 }, { 0, 1 }, { 1, 1 } }));
    EXPECT_EQ (speakerAtlasCells (fiveOne),
               (std::vector<AtlasCell> { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 7 }, { 4, 1 }, { 5, 1 } }));

    // Binaural output shows one headphone; the handle, glow and shadow have cells of their own.
    EXPECT_EQ (speakerAtlasCells (4), (std::vector<AtlasCell> { { 0, 7 } }));
    // An offset of 0.875 is 7/8, that is row 7 (and for the shadow, column 7) of the eight-cell
    // grid.
    EXPECT_EQ (AtlasCells::groupHandle.getTextureOffset(), juce::Point<float> (0.0f, 0.875f));
    EXPECT_EQ (AtlasCells::shadow.getTextureOffset(), juce::Point<float> (0.875f, 0.875f));

    // Kind 56 is one past the highest kind listed above.
    EXPECT_THROW (sourceAtlasCell (56), std::out_of_range);
    EXPECT_THROW (speakerAtlasCells (1234), std::out_of_range);
}

} // namespace
