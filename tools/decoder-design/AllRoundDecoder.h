#pragma once

#include "core/ChannelConfigs.h"

#include <vector>

namespace tessaline
{

/** A designed decoder: 64 rows (ACN input channels) by one column per speaker of the
    configuration, row-major. */
struct DesignedDecoder
{
    ChannelConfigId id = -1;
    int numSpeakers = 0;
    std::vector<double> coefficients;

    double& at (int row, int speaker) { return coefficients[(size_t) (row * numSpeakers + speaker)]; }
    double at (int row, int speaker) const { return coefficients[(size_t) (row * numSpeakers + speaker)]; }
};

/** Weight of each degree, the same for every layout. A heat kernel on the sphere: it stays a
    narrow, nearly positive spread at every truncation from order 1 to 7. */
double getDegreeWeight (int degree);

/** Virtual-speaker decoder of a layout: a dense, even grid of virtual sources panned over the
    layout (imaginary speakers filling its holes), projected onto the harmonics with the degree
    weights, scaled to the loudness of the other layouts, LFE columns zero and mirror images
    symmetric. */
DesignedDecoder designAllRoundDecoder (ChannelConfigId id);

/** The tabulated set, ids 8 to 39: every all-round decoder with the rows that the product fixes
    for some layouts set in. */
std::vector<DesignedDecoder> designTabulatedDecoders();

/** For each speaker of a configuration, the index of its left/right mirror image (itself for a
    speaker on the median plane), or -1 for an LFE speaker. */
std::vector<int> findMirrorSpeakers (ChannelConfigId id);

} // namespace tessaline
