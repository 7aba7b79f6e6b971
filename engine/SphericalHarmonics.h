#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tessaline
{

/** Real spherical harmonics of degrees 0 to order in ACN order, orthonormal on the sphere.
    The direction (u, v, w) is taken in the evaluators' own frame, azimuth from +u towards +v,
    with the Condon-Shortley phase; callers pass (-y, x, z) of a scene vector, which turns the
    direction by half a circle and so yields the ambisonic convention without that phase.
    The vector is not normalised: the results are harmonics only for unit vectors. */
template <int order>
std::array<double, size_t ((order + 1) * (order + 1))> evaluateSphericalHarmonics (double u, double v, double w);

/** Writes the (order + 1)^2 harmonics into out[0...]; out must already be large enough, and
    every element beyond them is left untouched. */
using SphericalHarmonicsFunction = void (double u, double v, double w, std::vector<double>& out);

template <int order>
void writeSphericalHarmonics (double u, double v, double w, std::vector<double>& out);

/** The writer of an order from 0 to 7, or nullptr for any other value. */
SphericalHarmonicsFunction* getSphericalHarmonicsFunction (int order);

constexpr int getNumAmbisonicChannels (int order) { return (order + 1) * (order + 1); }

} // namespace tessaline
