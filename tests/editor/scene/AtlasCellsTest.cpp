/*
 * Checks the mapping from speaker kinds 0 to 55 to cells of the two sprite atlases, for the source
 * atlas and the speaker atlas, against tables kept here. It also checks the per-configuration
 * lists that give one cell per channel. Cells are compared as "(column, row)" text, so a failing
 * kind shows both cells readably. Kinds outside 0 to 55, and speaker configurations that are not
 * known, must throw std::out_of_range.
 */
#include "editor/scene/AtlasCells.h"

#include <gtest/gtest.h>

#include <map>

using tessaline::AtlasCell;

namespace
{
// The renderer's cell tables, kind by kind: (column, row) with row 0 at the bottom.
const std::map<int, AtlasCell> sourceCells {
    { 0, { 1, 0 } },  { 1, { 0, 0 } },  { 2, { 2, 0 } },  { 3, { 3, 0 } },  { 4, { 0, 1 } },  { 5, { 1, 1 } },
    { 6, { 0, 1 } },  { 7, { 1, 1 } },  { 8, { 6, 0 } },  { 9, { 7, 0 } },  { 10, { 2, 0 } }, { 11, { 4, 0 } },
    { 12, { 5, 0 } }, { 13, { 1, 0 } }, { 14, { 0, 0 } }, { 15, { 1, 0 } }, { 16, { 0, 0 } }, { 17, { 0, 1 } },
    { 18, { 1, 1 } }, { 19, { 1, 0 } }, { 20, { 0, 0 } }, { 21, { 6, 0 } }, { 22, { 7, 0 } }, { 23, { 0, 1 } },
    { 24, { 1, 1 } }, { 25, { 4, 1 } }, { 26, { 5, 1 } }, { 27, { 6, 1 } }, { 28, { 7, 1 } }, { 29, { 3, 2 } },
    { 30, { 4, 2 } }, { 31, { 5, 2 } }, { 32, { 6, 2 } }, { 33, { 3, 2 } }, { 34, { 4, 2 } }, { 35, { 0, 2 } },
    { 36, { 1, 2 } }, { 37, { 2, 3 } }, { 38, { 2, 2 } }, { 39, { 3, 2 } }, { 40, { 4, 2 } }, { 41, { 0, 2 } },
    { 42, { 1, 2 } }, { 43, { 2, 2 } }, { 44, { 7, 2 } }, { 45, { 0, 3 } }, { 46, { 0, 1 } }, { 47, { 1, 1 } },
    { 48, { 4, 0 } }, { 49, { 5, 0 } }, { 50, { 2, 1 } }, { 51, { 3, 1 } }, { 52, { 4, 1 } }, { 53, { 5, 1 } },
    { 54, { 3, 7 } }, { 55, { 3, 7 } },
};

// Only kinds 25 to 55 are listed here, because kinds 0 to 24 follow a formula that the second test
// checks. Kinds 54 and 55 share cell (3, 7) in this table and in the source table.
const std::map<int, AtlasCell> speakerCellsBeyondTheHorizontalLayouts {
    { 25, { 1, 0 } }, { 26, { 3, 0 } }, { 27, { 0, 0 } }, { 28, { 2, 0 } }, { 29, { 5, 0 } }, { 30, { 7, 0 } },
    { 31, { 4, 0 } }, { 32, { 6, 0 } }, { 33, { 7, 5 } }, { 34, { 0, 6 } }, { 35, { 1, 6 } }, { 36, { 2, 6 } },
    { 37, { 1, 5 } }, { 38, { 2, 5 } }, { 39, { 1, 4 } }, { 40, { 2, 4 } }, { 41, { 3, 4 } }, { 42, { 4, 4 } },
    { 43, { 2, 5 } }, { 44, { 5, 4 } }, { 45, { 6, 4 } }, { 46, { 3, 5 } }, { 47, { 4, 5 } }, { 48, { 5, 5 } },
    { 49, { 6, 5 } }, { 50, { 3, 6 } }, { 51, { 4, 6 } }, { 52, { 5, 6 } }, { 53, { 6, 6 } }, { 54, { 3, 7 } },
    { 55, { 3, 7 } },
};

// Turning a cell into text lets EXPECT_EQ print a mismatch as "(c, r)" and not as raw bytes of the
// struct.
std::string describe (AtlasCell cell)
{
    return "(" + std::to_string (cell.column) + ", " + std::to_string (cell.row) + ")";
}
} // namespace

TEST (AtlasCells, everySpeakerKindHasTheSourceCellOfItsLabel)
{
    for (const auto& [kind, cell] : sourceCells)
        EXPECT_EQ (describe (tessaline::sourceAtlasCell (kind)), describe (cell)) << "kind " << kind;
}

TEST (AtlasCells, horizontalLayoutsFillRowsOneToFourInKindOrder)
{
    // The column is kind % 8 and the row is 1 + kind / 8. For example, kind 13 gives (5, 2) and
    // kind 24 gives (0, 4), which is the first cell of row four.
    for (int kind = 0; kind <= 24; ++kind)
        EXPECT_EQ (describe (tessaline::speakerAtlasCell (kind)), describe ({ kind % 8, 1 + kind / 8 })) << "kind " << kind;

    for (const auto& [kind, cell] : speakerCellsBeyondTheHorizontalLayouts)
        EXPECT_EQ (describe (tessaline::speakerAtlasCell (kind)), describe (cell)) << "kind " << kind;
}

TEST (AtlasCells, anUnknownKindIsRefused)
{
    // 56 is one past the last listed kind, and -1 is one below the first.
    EXPECT_THROW (tessaline::sourceAtlasCell (56), std::out_of_range);
    EXPECT_THROW (tessaline::speakerAtlasCell (-1), std::out_of_range);
}

TEST (AtlasCells, configurationsGiveOneCellPerChannelInChannelOrder)
{
    const auto fiveOne = 11;  // L R C LFE Ls Rs
    // Channel kinds are 1, 0, 2, ?, 4, 5 in the source table's cells, and the fourth channel gets
    // (3, 7). That is the cell both tables give kinds 54 and 55.
    EXPECT_EQ (tessaline::sourceAtlasCells (fiveOne),
               (std::vector<AtlasCell> { { 1, 0 }, { 0, 0 }, { 2, 0 }, { 3, 7 }, { 0, 1 }, { 1, 1 } }));
    EXPECT_EQ (tessaline::speakerAtlasCells (fiveOne),
               (std::vector<AtlasCell> { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 7 }, { 4, 1 }, { 5, 1 } }));
    // For configuration 43, the source list is empty rather than throwing. An unknown speaker
    // configuration throws instead.
    EXPECT_TRUE (tessaline::sourceAtlasCells (43).empty());
    EXPECT_THROW (tessaline::speakerAtlasCells (1234), std::out_of_range);
}
