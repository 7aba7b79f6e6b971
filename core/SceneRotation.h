#pragma once

#include <array>

namespace tessaline
{

/** A 3x3 rotation for column vectors: row by row. */
template <typename Float>
using RotationMatrix = std::array<std::array<Float, 3>, 3>;

/** The rotation that yaw, pitch and roll give the group of sources, and an ambisonic scene
    alike, in scene coordinates (x right, y front, z up): roll about the front axis first,
    then pitch about the right axis, then yaw about the vertical axis. A positive yaw turns
    the front to the right, a positive pitch lifts the front, a positive roll lifts the left
    side. Everything that turns by these angles (the source positions, the scene rotator, the
    editor's views) reads them through here. The caller takes the sines and cosines, so that
    the audio thread may use its fast approximations. */
template <typename Float>
RotationMatrix<Float> sceneRotation (Float sinYaw, Float cosYaw, Float sinPitch, Float cosPitch, Float sinRoll, Float cosRoll)
{
    return { { { cosYaw * cosRoll + sinYaw * sinPitch * sinRoll,  sinYaw * cosPitch, cosYaw * sinRoll - sinYaw * sinPitch * cosRoll },
               { cosYaw * sinPitch * sinRoll - sinYaw * cosRoll,  cosYaw * cosPitch, -sinYaw * sinRoll - cosYaw * sinPitch * cosRoll },
               { -cosPitch * sinRoll,                             sinPitch,          cosPitch * cosRoll } } };
}

} // namespace tessaline
