/*
 * Finds which atlas cell draws each speaker kind, either as a source disc or as a loudspeaker,
 * using two tables built on first use. The per-configuration functions walk a configuration's
 * speaker list in order and map each kind through one of those tables. A cell becomes a texture
 * offset by dividing its column and row by the side count.
 */
#include "editor/AtlasCells.h"

#include "editor/GLSceneState.h"

#include <unordered_map>

namespace tessaline
{

namespace
{
    using CellTable = std::unordered_map<SpeakerId, AtlasCell>;

    CellTable makeTable (std::initializer_list<std::pair<AtlasCell, std::initializer_list<SpeakerId>>> rows)
    {
        CellTable table;

        // Every kind listed in a row maps to that row's cell; if a kind were listed twice, emplace
        // would keep the first cell.
        for (const auto& [cell, kinds] : rows)
            for (auto kind : kinds)
                table.emplace (kind, cell);

        return table;
    }

    // The table is built on the first call and shared by every later call; the language runs this
    // initialisation once even when first calls overlap.
    const CellTable& sourceCells()
    {
        static const auto table = makeTable ({
            { { 0, 0 }, { 1, 14, 16, 20 } },          // R
            { { 1, 0 }, { 0, 13, 15, 19 } },          // L
            { { 2, 0 }, { 2, 10 } },                  // C
            { { 3, 0 }, { 3 } },                      // B
            { { 4, 0 }, { 11, 48 } },                 // LC
            { { 5, 0 }, { 12, 49 } },                 // RC
            { { 6, 0 }, { 8, 21 } },                  // SL
            { { 7, 0 }, { 9, 22 } },                  // SR
            { { 0, 1 }, { 4, 6, 17, 23, 46 } },       // Ls
            { { 1, 1 }, { 5, 7, 18, 24, 47 } },       // Rs
            { { 2, 1 }, { 50 } },                     // TB
            { { 3, 1 }, { 51 } },                     // BFC
            { { 4, 1 }, { 25, 52 } },                 // BFL
            { { 5, 1 }, { 26, 53 } },                 // BFR
            { { 6, 1 }, { 27 } },                     // BRL
            { { 7, 1 }, { 28 } },                     // BRR
            { { 0, 2 }, { 35, 41 } },                 // TBL
            { { 1, 2 }, { 36, 42 } },                 // TBR
            { { 2, 2 }, { 38, 43 } },                 // TFC
            { { 3, 2 }, { 29, 33, 39 } },             // TFL
            { { 4, 2 }, { 30, 34, 40 } },             // TFR
            { { 5, 2 }, { 31 } },                     // TRL
            { { 6, 2 }, { 32 } },                     // TRR
            { { 7, 2 }, { 44 } },                     // TSL
            { { 0, 3 }, { 45 } },                     // TSR
            { { 2, 3 }, { 37 } },                     // Top
            { AtlasCells::empty, { 54, 55 } },        // LFE
        });

        return table;
    }

    const CellTable& speakerCells()
    {
        static const auto table = []
        {
            // Kinds 0 to 24 fill rows 1 to 4 in order.
            auto cells = makeTable ({
                { { 1, 0 }, { 25 } }, { { 3, 0 }, { 26 } }, { { 0, 0 }, { 27 } }, { { 2, 0 }, { 28 } },
                { { 5, 0 }, { 29 } }, { { 7, 0 }, { 30 } }, { { 4, 0 }, { 31 } }, { { 6, 0 }, { 32 } },
                { { 7, 5 }, { 33 } }, { { 0, 6 }, { 34 } }, { { 1, 6 }, { 35 } }, { { 2, 6 }, { 36 } },
                { { 1, 5 }, { 37 } }, { { 2, 5 }, { 38, 43 } },
                { { 1, 4 }, { 39 } }, { { 2, 4 }, { 40 } }, { { 3, 4 }, { 41 } }, { { 4, 4 }, { 42 } },
                { { 5, 4 }, { 44 } }, { { 6, 4 }, { 45 } },
                { { 3, 5 }, { 46 } }, { { 4, 5 }, { 47 } }, { { 5, 5 }, { 48 } }, { { 6, 5 }, { 49 } },
                { { 3, 6 }, { 50 } }, { { 4, 6 }, { 51 } }, { { 5, 6 }, { 52 } }, { { 6, 6 }, { 53 } },
                { { 3, 7 }, { 54, 55 } },
            });

            // Kind 10, for example, lands in column 10 % 8 = 2 and row 1 + 10 / 8 = 2. These keys
            // do not overlap the kinds 25 to 55 listed above, so every emplace here inserts a new
            // entry.
            for (SpeakerId kind = 0; kind <= 24; ++kind)
                cells.emplace (kind, AtlasCell { kind % AtlasCell::cellsPerSide, 1 + kind / AtlasCell::cellsPerSide });

            return cells;
        }();

        return table;
    }

    template <typename CellOfKind>
    std::vector<AtlasCell> cellsOfConfig (ChannelConfigId config, CellOfKind&& cellOf)
    {
        std::vector<AtlasCell> cells;

        // The result has one cell per entry of the configuration's speaker list, in the same
        // order, so index i matches speaker i.
        for (auto kind : tableAt (channelConfigTable(), config).speakers)
            cells.push_back (cellOf (kind));

        return cells;
    }
}

juce::Point<float> AtlasCell::getTextureOffset() const noexcept
{
    // Cell (2, 2), for example, starts at (0.25, 0.25).
    return { (float) column / (float) cellsPerSide, (float) row / (float) cellsPerSide };
}

AtlasCell sourceAtlasCell (SpeakerId kind)   { return tableAt (sourceCells(), kind); }
AtlasCell speakerAtlasCell (SpeakerId kind)  { return tableAt (speakerCells(), kind); }

std::vector<AtlasCell> sourceAtlasCells (ChannelConfigId inputConfig)
{
    return cellsOfConfig (inputConfig, sourceAtlasCell);
}

std::vector<AtlasCell> speakerAtlasCells (ChannelConfigId outputConfig)
{
    // Binaural output draws a single headphone cell instead of the configuration's speakers.
    if (outputConfig == binauralOutputConfig)
        return { AtlasCells::headphone };

    return cellsOfConfig (outputConfig, speakerAtlasCell);
}

} // namespace tessaline
