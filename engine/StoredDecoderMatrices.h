#pragma once

#include "core/ChannelConfigs.h"

namespace tessaline
{

/** The coefficients of a configuration's own decoder in each set, or nullptr for a configuration
    without one. The sampling decoders are computed when the library loads, before any reader. */
const float* getSamplingCoefficients (ChannelConfigId id);
const float* getTabulatedCoefficients (ChannelConfigId id);

} // namespace tessaline
