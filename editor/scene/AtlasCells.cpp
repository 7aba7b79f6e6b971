/*
 * Maps speaker kinds to cells of the view's two 8 x 8 picture atlases. Source pictures are looked
 * up by the speaker's label and speaker pictures by kind number. LFE kinds map to the empty cell
 * in both. The per-configuration functions apply one of these per-kind maps to each speaker of the
 * configuration's table, in order.
 */
#include "editor/scene/AtlasCells.h"

#include <map>

namespace tessaline
{

bool isLfe (SpeakerId kind)
{
    // Reads the kind's row of the speaker table; any nonzero flag counts as LFE.
    return tableAt (speakerTable(), kind).isLfe != 0;
}

namespace
{
// Takes the per-kind function as a plain function pointer. The result holds one cell per speaker
// of the configuration, in table order, with the empty cell for each LFE speaker.
std::vector<AtlasCell> cellsOfConfig (ChannelConfigId config, AtlasCell (*cellOfKind) (SpeakerId))
{
    std::vector<AtlasCell> cells;

    for (auto kind : tableAt (channelConfigTable(), config).speakers)
        cells.push_back (cellOfKind (kind));

    return cells;
}
} // namespace

AtlasCell sourceAtlasCell (SpeakerId kind)
{
    // Kinds with the same label share the picture of that label.
    static const std::map<juce::String, AtlasCell> cellOfLabel {
        { "R", { 0, 0 } },   { "L", { 1, 0 } },   { "C", { 2, 0 } },   { "B", { 3, 0 } },
        { "LC", { 4, 0 } },  { "RC", { 5, 0 } },  { "SL", { 6, 0 } },  { "SR", { 7, 0 } },
        { "Ls", { 0, 1 } },  { "Rs", { 1, 1 } },  { "TB", { 2, 1 } },  { "BFC", { 3, 1 } },
        { "BFL", { 4, 1 } }, { "BFR", { 5, 1 } }, { "BRL", { 6, 1 } }, { "BRR", { 7, 1 } },
        { "TBL", { 0, 2 } }, { "TBR", { 1, 2 } }, { "TFC", { 2, 2 } }, { "TFL", { 3, 2 } },
        { "TFR", { 4, 2 } }, { "TRL", { 5, 2 } }, { "TRR", { 6, 2 } }, { "TSL", { 7, 2 } },
        { "TSR", { 0, 3 } }, { "Top", { 2, 3 } },
    };

    // LFE is tested first, so an LFE kind is never looked up by label and its label needs no entry
    // in the map. Other kinds go from kind to label through the speaker table, then from label to
    // cell: a kind labelled "Ls" gets column 0, row 1.
    return isLfe (kind) ? atlasCells::empty : tableAt (cellOfLabel, tableAt (speakerTable(), kind).label);
}

AtlasCell speakerAtlasCell (SpeakerId kind)
{
    // The kinds of the horizontal layouts fill rows 1 to 4 in order; the others were
    // placed around them.
    static const std::map<SpeakerId, AtlasCell> otherCells {
        { 25, { 1, 0 } }, { 26, { 3, 0 } }, { 27, { 0, 0 } }, { 28, { 2, 0 } },
        { 29, { 5, 0 } }, { 30, { 7, 0 } }, { 31, { 4, 0 } }, { 32, { 6, 0 } },
        { 33, { 7, 5 } }, { 34, { 0, 6 } }, { 35, { 1, 6 } }, { 36, { 2, 6 } },
        { 37, { 1, 5 } }, { 38, { 2, 5 } }, { 43, { 2, 5 } },
        { 39, { 1, 4 } }, { 40, { 2, 4 } }, { 41, { 3, 4 } }, { 42, { 4, 4 } },
        { 44, { 5, 4 } }, { 45, { 6, 4 } },
        { 46, { 3, 5 } }, { 47, { 4, 5 } }, { 48, { 5, 5 } }, { 49, { 6, 5 } },
        { 50, { 3, 6 } }, { 51, { 4, 6 } }, { 52, { 5, 6 } }, { 53, { 6, 6 } },
    };

    if (isLfe (kind))
        return atlasCells::empty;

    // Kinds 0 to 24 fill the grid row by row from row 1, 8 cells per row: kind 10 gives column 2,
    // row 2, and kind 24 gives column 0, row 4.
    if (kind >= 0 && kind <= 24)
        return { kind % atlasCells::cellsPerSide, 1 + kind / atlasCells::cellsPerSide };

    // Kinds past 24 come from the fixed table, where 38 and 43 share one cell.
    return tableAt (otherCells, kind);
}

std::vector<AtlasCell> sourceAtlasCells (ChannelConfigId inputConfig)    { return cellsOfConfig (inputConfig, sourceAtlasCell); }
std::vector<AtlasCell> speakerAtlasCells (ChannelConfigId outputConfig)  { return cellsOfConfig (outputConfig, speakerAtlasCell); }

} // namespace tessaline
