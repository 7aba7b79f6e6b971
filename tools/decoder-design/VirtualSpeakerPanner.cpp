#include "VirtualSpeakerPanner.h"

#include "SphereGrid.h"

#include <algorithm>
#include <cmath>

namespace tessaline
{

namespace
{
    // A hole is a direction farther than this from every speaker: the poles of a ring and the
    // floor under a layout with height (90 degrees). Narrower gaps, like the 140 degrees behind
    // a 5.0 layout (70 degrees from either side), are left to the speakers around them.
    const double holeAngle = juce::degreesToRadians (75.0);
    constexpr double tolerance = 1e-9;

    double angleBetween (const Direction& a, const Direction& b)
    {
        return std::acos (juce::jlimit (-1.0, 1.0, a * b));
    }

    Direction mirrored (const Direction& d)
    {
        return { -d.x, d.y, d.z };
    }
}

VirtualSpeakerPanner::VirtualSpeakerPanner (std::vector<Direction> speakerDirections)
    : speakers (std::move (speakerDirections)), numReal (speakers.size())
{
    addImaginarySpeakers();
    findHullFaces();
    findDownmix();
}

// The poles come first among the candidates, so that a ring gets its speakers exactly above
// and below; a hole off the median plane gets a mirrored pair, which keeps the design symmetric.
void VirtualSpeakerPanner::addImaginarySpeakers()
{
    std::vector<Direction> candidates { { 0, 0, 1 }, { 0, 0, -1 } };

    for (const auto& point : makeSphereGrid (31, 64))
        candidates.push_back (point.direction);

    for (;;)
    {
        const Direction* widest = nullptr;
        double widestAngle = holeAngle;

        for (const auto& candidate : candidates)
        {
            double nearest = juce::MathConstants<double>::pi;

            for (const auto& speaker : speakers)
                nearest = std::min (nearest, angleBetween (candidate, speaker));

            if (nearest > widestAngle + tolerance)
            {
                widestAngle = nearest;
                widest = &candidate;
            }
        }

        if (widest == nullptr)
            return;

        const auto hole = *widest;
        speakers.push_back (hole);

        if (std::abs (hole.x) > 1e-6)
            speakers.push_back (mirrored (hole));
    }
}

// Every triangle with all other speakers on its inner side is a hull face. Where four or more
// speakers share a face (the sides of the cube), every triangulation of it is kept and the
// gains of the overlapping triangles are averaged, which keeps the panning symmetric.
void VirtualSpeakerPanner::findHullFaces()
{
    const auto n = (int) speakers.size();

    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
            {
                const auto& pa = speakers[(size_t) a];
                const auto& pb = speakers[(size_t) b];
                const auto& pc = speakers[(size_t) c];
                auto normal = (pb - pa) ^ (pc - pa);

                if (normal.length() < 1e-9)
                    continue;

                if (normal * pa < 0.0)
                    normal = -normal;

                bool isFace = normal * pa > 1e-9;

                for (int other = 0; other < n && isFace; ++other)
                    isFace = normal * (speakers[(size_t) other] - pa) <= 1e-7;

                if (! isFace)
                    continue;

                const auto determinant = pa * (pb ^ pc);
                faces.push_back ({ { a, b, c },
                                   { (pb ^ pc) / determinant, (pc ^ pa) / determinant, (pa ^ pb) / determinant } });
            }
}

void VirtualSpeakerPanner::findDownmix()
{
    realNeighbours.resize (speakers.size() - numReal);

    for (size_t imaginary = numReal; imaginary < speakers.size(); ++imaginary)
    {
        auto& neighbours = realNeighbours[imaginary - numReal];

        for (const auto& face : faces)
            if (std::find (std::begin (face.corners), std::end (face.corners), (int) imaginary) != std::end (face.corners))
                for (auto corner : face.corners)
                    if ((size_t) corner < numReal
                        && std::find (neighbours.begin(), neighbours.end(), corner) == neighbours.end())
                        neighbours.push_back (corner);
    }
}

bool VirtualSpeakerPanner::solve (const Face& face, const Direction& direction, double (&weights)[3]) const
{
    for (int k = 0; k < 3; ++k)
    {
        weights[k] = face.dual[k] * direction;

        if (weights[k] < -tolerance)
            return false;
    }

    return true;
}

std::vector<double> VirtualSpeakerPanner::getGains (const Direction& direction) const
{
    std::vector<double> all (speakers.size(), 0.0);

    for (const auto& face : faces)
    {
        double weights[3];

        if (! solve (face, direction, weights))
            continue;

        const auto norm = std::sqrt (weights[0] * weights[0] + weights[1] * weights[1] + weights[2] * weights[2]);

        for (int k = 0; k < 3; ++k)
            all[(size_t) face.corners[k]] += std::max (0.0, weights[k]) / norm;
    }

    std::vector<double> gains (all.begin(), all.begin() + (long) numReal);

    for (size_t imaginary = numReal; imaginary < speakers.size(); ++imaginary)
    {
        const auto& neighbours = realNeighbours[imaginary - numReal];

        for (auto neighbour : neighbours)
            gains[(size_t) neighbour] += all[imaginary] / std::sqrt ((double) neighbours.size());
    }

    double energy = 0.0;

    for (auto g : gains)
        energy += g * g;

    if (energy > 0.0)
        for (auto& g : gains)
            g /= std::sqrt (energy);

    return gains;
}

} // namespace tessaline
