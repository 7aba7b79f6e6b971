#pragma once

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace tessaline
{

/** A point of a sphere quadrature: a unit scene vector and its share of the sphere's area. */
struct SpherePoint
{
    juce::Vector3D<double> direction;
    double weight = 0.0;
};

/** Gauss-Legendre nodes in the height times evenly spaced azimuths: integrates every polynomial
    of degree below 2 * numRings exactly, provided numAzimuths exceeds that degree. The grid is
    mirror symmetric left to right, and its weights sum to 4 pi. */
std::vector<SpherePoint> makeSphereGrid (int numRings, int numAzimuths);

} // namespace tessaline
