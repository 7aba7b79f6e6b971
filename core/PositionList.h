#pragma once

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace tessaline
{

/** Scene positions in channel order (x right, y front, z up, scene units). */
using PositionList = std::vector<juce::Vector3D<double>>;

/** The widest input configuration has 24 channels: one source each. */
constexpr int maxSources = 24;

} // namespace tessaline
