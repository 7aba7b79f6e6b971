#pragma once

#include "AllRoundDecoder.h"

namespace tessaline
{

/** Sets the rows that the product fixes for Quad, 8ch Cube, 5.1ch and Octagonal into their
    designed decoders; the other layouts are left as designed. */
void applyTellingRows (DesignedDecoder& decoder);

/** Whether the product fixes all of a layout's first-order rows (Quad and 8ch Cube). */
bool hasFixedFirstOrder (ChannelConfigId id);

} // namespace tessaline
