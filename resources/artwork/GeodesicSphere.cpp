/*
 * Builds the edges of a geodesic sphere. Each icosahedron face is split into a triangular grid
 * with three segments per side, every grid point is pushed out to the sphere's radius, and the
 * sides of each small triangle become edges. Edges shared by neighbouring triangles or faces are
 * kept once.
 */
#include "GeodesicSphere.h"

#include <array>
#include <cmath>
#include <set>
#include <tuple>

namespace artwork
{

namespace
{
constexpr int frequency = 3;

using Point = GeodesicSphere::Point;

/** The twelve corners of an icosahedron with one corner straight up, so that the sphere
    looks the same from above whichever way the marker turns about its axis. */
std::array<Point, 12> icosahedronCorners()
{
    std::array<Point, 12> corners;
    // A height of 1/sqrt5 and a radius of 2/sqrt5 put all ten ring corners on the unit sphere,
    // since 1/5 + 4/5 = 1.
    const auto ringHeight = 1.0f / std::sqrt (5.0f);
    const auto ringRadius = 2.0f / std::sqrt (5.0f);

    corners[0] = { 0, 1, 0 };
    corners[11] = { 0, -1, 0 };

    for (int i = 0; i < 5; ++i)
    {
        const auto upper = juce::MathConstants<float>::twoPi * (float) i / 5;
        // The lower ring is turned a tenth of a turn from the upper one, so each lower corner lies
        // between two upper ones.
        const auto lower = upper + juce::MathConstants<float>::pi / 5;
        corners[(size_t) (1 + i)] = { ringRadius * std::sin (upper), ringHeight, -ringRadius * std::cos (upper) };
        corners[(size_t) (6 + i)] = { ringRadius * std::sin (lower), -ringHeight, -ringRadius * std::cos (lower) };
    }

    return corners;
}

std::array<std::array<int, 3>, 20> icosahedronFaces()
{
    std::array<std::array<int, 3>, 20> faces;

    for (int i = 0; i < 5; ++i)
    {
        const auto next = (i + 1) % 5;
        // Each i adds four faces: one at the top cap, two in the band between the rings and one at
        // the bottom cap, giving 5 x 4 = 20.
        faces[(size_t) (i * 4 + 0)] = { 0, 1 + i, 1 + next };
        faces[(size_t) (i * 4 + 1)] = { 1 + i, 6 + i, 1 + next };
        faces[(size_t) (i * 4 + 2)] = { 1 + next, 6 + i, 6 + next };
        faces[(size_t) (i * 4 + 3)] = { 11, 6 + next, 6 + i };
    }

    return faces;
}

Point onSphere (Point p)
{
    return p.normalised() * GeodesicSphere::radius;
}

std::tuple<int, int, int> keyOf (Point p)
{
    // Keys round to 1e-4, so the same point reached from two faces with slightly different
    // rounding counts as one.
    return { juce::roundToInt (p.x * 1.0e4f), juce::roundToInt (p.y * 1.0e4f), juce::roundToInt (p.z * 1.0e4f) };
}
} // namespace

std::vector<std::pair<Point, Point>> GeodesicSphere::edges() const
{
    const auto corners = icosahedronCorners();
    std::vector<std::pair<Point, Point>> result;
    std::set<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>> seen;

    const auto add = [&] (Point a, Point b)
    {
        a = onSphere (a);
        b = onSphere (b);
        const auto ka = keyOf (a), kb = keyOf (b);

        // The key pair is ordered, so a-b and b-a are the same edge.
        if (seen.insert (ka < kb ? std::make_pair (ka, kb) : std::make_pair (kb, ka)).second)
            result.emplace_back (a, b);
    };

    for (const auto& face : icosahedronFaces())
    {
        const auto a = corners[(size_t) face[0]], b = corners[(size_t) face[1]], c = corners[(size_t) face[2]];
        const auto at = [&] (int i, int j) { return a + (b - a) * ((float) i / frequency) + (c - a) * ((float) j / frequency); };

        // i + j < 3 visits the 6 upward triangles; their sides cover every edge of the grid,
        // including those of the downward triangles.
        for (int i = 0; i < frequency; ++i)
            for (int j = 0; i + j < frequency; ++j)
            {
                add (at (i, j), at (i + 1, j));
                add (at (i, j), at (i, j + 1));
                add (at (i + 1, j), at (i, j + 1));
            }
    }

    return result;
}

} // namespace artwork
