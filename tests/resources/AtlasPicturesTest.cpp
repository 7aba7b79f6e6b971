/*
 * Checks the two packed atlas pictures against the cell tables. Each source cell must match its
 * own disc picture pixel for pixel. Each atlas may hold ink only in the cells used by its speaker
 * kinds and its extra pictures, and every cell's gutter must stay clear. The glow and the shadow
 * must keep enough texels above the renderer's alpha cut. Cells are squares of cellSize counted
 * from the bottom row up, so pixelsOf flips the row index into image coordinates.
 */
#include "EmbeddedPicture.h"
#include "editor/scene/AtlasCells.h"

#include <gtest/gtest.h>

#include <set>

using klvtest::embeddedPicture;
using klvtest::inkIn;
using tessaline::AtlasCell;

namespace
{
// cellSize is each cell's edge in pixels. gutter is the width of the border inside every cell that
// must hold no ink.
constexpr int cellSize = 64;
constexpr int gutter = 2;
namespace cells = tessaline::atlasCells;

/** Row 0 is the bottom of the picture, as the texture coordinates count it. */
juce::Rectangle<int> pixelsOf (AtlasCell cell)
{
    // Row 0 maps to the last cellSize pixels of the image's height, and row cellsPerSide - 1 maps
    // to y = 0.
    return { cell.column * cellSize, (cells::cellsPerSide - 1 - cell.row) * cellSize, cellSize, cellSize };
}

bool gutterIsClear (const juce::Image& atlas, AtlasCell cell)
{
    const auto area = pixelsOf (cell);
    // The counts are equal only when the border strip gutter pixels wide holds no ink.
    return inkIn (atlas, area) == inkIn (atlas, area.reduced (gutter));
}

std::string describe (AtlasCell cell)
{
    return "cell (" + std::to_string (cell.column) + ", " + std::to_string (cell.row) + ")";
}

/** Every cell that no kind and no special picture uses stays empty, so a picture drawn
    in the wrong place (or upside down) cannot go unnoticed. */
void expectOnlyTheseCellsDrawn (const juce::Image& atlas, const std::set<std::pair<int, int>>& used)
{
    for (int column = 0; column < cells::cellsPerSide; ++column)
        for (int row = 0; row < cells::cellsPerSide; ++row)
        {
            const AtlasCell cell { column, row };
            SCOPED_TRACE (describe (cell));
            EXPECT_TRUE (gutterIsClear (atlas, cell));

            // Unlisted cells must be empty and listed cells must hold some ink; the gutter is
            // checked in both cases.
            if (used.count ({ column, row }) == 0)
                EXPECT_EQ (inkIn (atlas, pixelsOf (cell)), 0);
            else
                EXPECT_GT (inkIn (atlas, pixelsOf (cell)), 0);
        }
}

// Kinds flagged isLfe are skipped. Kinds that share a cell collapse into one set entry, and the
// cell function is passed in so both atlases use the same collection.
template <typename CellOf>
std::set<std::pair<int, int>> cellsOfEverySpeakerKind (CellOf cellOf)
{
    std::set<std::pair<int, int>> used;

    for (const auto& [kind, speaker] : tessaline::speakerTable())
        if (speaker.isLfe == 0)
            used.insert ({ cellOf (kind).column, cellOf (kind).row });

    return used;
}
} // namespace

TEST (AtlasPictures, everySourceCellShowsTheDiscOfItsLabel)
{
    const auto atlas = embeddedPicture ("PackedChannelSources_png");

    for (const auto& [kind, speaker] : tessaline::speakerTable())
    {
        if (speaker.isLfe != 0)
            continue;

        const auto cell = tessaline::sourceAtlasCell (kind);
        SCOPED_TRACE ("kind " + std::to_string (kind) + " in " + describe (cell));
        const auto disc = embeddedPicture ("ChannelSource_" + speaker.label + "_png");
        const auto area = pixelsOf (cell);
        auto differences = 0;

        // Every one of the 64 by 64 pixels must equal the disc's pixel at the same offset.
        for (int y = 0; y < cellSize; ++y)
            for (int x = 0; x < cellSize; ++x)
                differences += atlas.getPixelAt (area.getX() + x, area.getY() + y) != disc.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differences, 0);
    }
}

TEST (AtlasPictures, sourceAtlasHoldsTheSourcesHandleAndGlowAndNothingElse)
{
    auto used = cellsOfEverySpeakerKind (tessaline::sourceAtlasCell);
    used.insert ({ cells::groupHandle.column, cells::groupHandle.row });
    used.insert ({ cells::glowRing.column, cells::glowRing.row });

    expectOnlyTheseCellsDrawn (embeddedPicture ("PackedChannelSources_png"), used);
}

TEST (AtlasPictures, speakerAtlasHoldsEverySpeakerTheHeadphoneAndShadowAndNothingElse)
{
    auto used = cellsOfEverySpeakerKind (tessaline::speakerAtlasCell);
    used.insert ({ cells::headphone.column, cells::headphone.row });
    used.insert ({ cells::shadow.column, cells::shadow.row });

    expectOnlyTheseCellsDrawn (embeddedPicture ("packedSpeakers_png"), used);
}

TEST (AtlasPictures, glowAndShadowSurviveTheRenderersAlphaCut)
{
    // The renderer discards texels below alpha 0.2; the glow counts twice.
    const auto countAbove = [] (const juce::Image& atlas, AtlasCell cell, int alpha)
    {
        const auto area = pixelsOf (cell);
        auto count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += atlas.getPixelAt (x, y).getAlpha() >= alpha ? 1 : 0;

        return count;
    };

    // Alpha 26 out of 255 is about 0.1, half the 0.2 cut, because the glow counts twice; 51 is 0.2
    // itself, used for the shadow. Each cell must keep more than 200 such texels.
    EXPECT_GT (countAbove (embeddedPicture ("PackedChannelSources_png"), cells::glowRing, 26), 200);
    EXPECT_GT (countAbove (embeddedPicture ("packedSpeakers_png"), cells::shadow, 51), 200);
}
