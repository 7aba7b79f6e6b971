#pragma once

#include <array>

namespace tessaline
{

/** One embedded stereo impulse response (left ear, right ear) as WAV bytes. */
struct ImpulseResponseResource
{
    const char* data;
    int size;
};

/** The impulse responses of the eight cube corners, in corner order
    (BFL, BFR, BRL, BRR, TFL, TFR, TRL, TRR). */
extern const std::array<ImpulseResponseResource, 8> impulseResponseTable;

} // namespace tessaline
