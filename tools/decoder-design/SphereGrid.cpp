/*
 * Builds a sphere quadrature: Gauss-Legendre nodes found by Newton iteration give the ring
 * heights, and each ring is sampled at evenly spaced azimuths starting at azimuth 0.
 */
#include "SphereGrid.h"

#include <cmath>
#include <utility>

namespace tessaline
{

namespace
{
    struct Node
    {
        double position, weight;
    };

    // Newton's method on the Legendre recurrence, started at the Chebyshev estimate of each root.
    std::vector<Node> gaussLegendreNodes (int n)
    {
        std::vector<Node> nodes;

        for (int i = 0; i < n; ++i)
        {
            // The starting guesses fall from near 1 toward -1 as i rises.
            auto x = std::cos (juce::MathConstants<double>::pi * (i + 0.75) / (n + 0.5));
            double derivative = 1.0;

            for (int iteration = 0; iteration < 100; ++iteration)
            {
                double previous = 1.0, current = x;

                // The three-term recurrence P_k = ((2k-1) x P_{k-1} - (k-1) P_{k-2}) / k leaves
                // P_n in current and P_{n-1} in previous. For n = 1 the loop is skipped and
                // current is x.
                for (int k = 2; k <= n; ++k)
                    previous = std::exchange (current, ((2 * k - 1) * x * current - (k - 1) * previous) / k);

                // Gives P_n'(x) = n (x P_n - P_{n-1}) / (x^2 - 1), which the Newton step and the
                // weight both need.
                derivative = n * (x * current - previous) / (x * x - 1.0);
                const auto step = current / derivative;
                x -= step;

                if (std::abs (step) < 1e-16)
                    break;
            }

            // The Gauss-Legendre weight is 2 / ((1 - x^2) P_n'^2). The n weights sum to 2.
            nodes.push_back ({ x, 2.0 / ((1.0 - x * x) * derivative * derivative) });
        }

        return nodes;
    }
}

std::vector<SpherePoint> makeSphereGrid (int numRings, int numAzimuths)
{
    std::vector<SpherePoint> grid;
    const auto azimuthStep = juce::MathConstants<double>::twoPi / numAzimuths;

    for (const auto& ring : gaussLegendreNodes (numRings))
    {
        const auto radius = std::sqrt (1.0 - ring.position * ring.position);

        for (int k = 0; k < numAzimuths; ++k)
        {
            const auto azimuth = k * azimuthStep;
            // Each point carries its ring weight times the azimuth step, so the whole grid sums to
            // 2 × 2 pi = 4 pi.
            grid.push_back ({ { radius * std::sin (azimuth), radius * std::cos (azimuth), ring.position },
                              ring.weight * azimuthStep });
        }
    }

    return grid;
}

} // namespace tessaline
