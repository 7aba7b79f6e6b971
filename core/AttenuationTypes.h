#pragma once

#include "core/PositionList.h"
#include "core/PublishedBiquad.h"

#include <array>
#include <atomic>

namespace tessaline
{

enum class AttenuationCurve : int { Cosine = 0, Linear = 1, Off = 2 };
enum class AttenuationShape : int { Cubic = 0, Spherical = 1 };

/** One per input channel: its distance gain and the high shelf that its filter follows.

    Written on the message thread, read on the audio thread. The reader, at the start of
    each block and for each slot i it uses:
      - loads gain with an atomic load;
      - calls shelf.readIfChanged (coefficients, lastSeen[i]) with its own copy and its own
        lastSeen[i] (starting at PublishedBiquad::neverRead); when it returns true, it writes
        the five values into its filter's own coefficient object through getRawCoefficients()
        (a second-order set holds exactly five, so nothing is reallocated).
    The reader never keeps a pointer into the slot across blocks; the slot never hands out a
    framework coefficient object, so no set can be freed or rewritten under a filter. */
struct AttenuationSlot
{
    std::atomic<float> gain { 1.0f };
    PublishedBiquad shelf;
};

using AttenuationSlots = std::array<AttenuationSlot, maxSources>;

} // namespace tessaline
