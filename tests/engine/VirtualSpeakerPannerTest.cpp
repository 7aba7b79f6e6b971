/*
 * Checks the virtual-speaker panner on four layouts. Its gains must never be negative and must
 * carry unit energy at every point of a sphere grid, and a source on a speaker must play that
 * speaker alone. It also checks how many imaginary speakers fill the holes of three layouts.
 */
#include "VirtualSpeakerPanner.h"

#include "SphereGrid.h"
#include "core/ChannelConfigs.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    std::vector<Direction> realDirections (ChannelConfigId id)
    {
        std::vector<Direction> directions;

        // Keeps the non-LFE speakers in layout order, as unit vectors, so gain index s belongs to
        // directions[s].
        for (auto speaker : tableAt (channelConfigTable(), id).speakers)
            if (tableAt (speakerTable(), speaker).isLfe == 0)
                directions.push_back (tableAt (speakerTable(), speaker).position.normalised());

        return directions;
    }
}

TEST (VirtualSpeakerPanner, unitEnergyEverywhereAndSpeakersAlone)
{
    // A ring, a front-heavy ring with height, a cube with square faces, and the densest layout.
    for (const auto id : { 8, 24, 22, 39 })
    {
        const auto directions = realDirections (id);
        const VirtualSpeakerPanner panner (directions);

        for (const auto& point : makeSphereGrid (15, 30))
        {
            double energy = 0.0;

            for (auto g : panner.getGains (point.direction))
            {
                EXPECT_GE (g, 0.0) << id;
                energy += g * g;
            }

            // The sum of squared gains must be 1 to 1e-9 at every grid point.
            EXPECT_NEAR (energy, 1.0, 1e-9) << id;
        }

        for (size_t s = 0; s < directions.size(); ++s)
        {
            const auto gains = panner.getGains (directions[s]);

            for (size_t other = 0; other < gains.size(); ++other)
                EXPECT_NEAR (gains[other], other == s ? 1.0 : 0.0, 1e-6) << id << ": speaker " << s;
        }
    }
}

TEST (VirtualSpeakerPanner, holesGetImaginarySpeakers)
{
    const VirtualSpeakerPanner quad (realDirections (8));
    EXPECT_EQ (quad.getNumImaginarySpeakers(), 2);

    // Straight above a ring every speaker plays alike.
    for (auto g : quad.getGains ({ 0, 0, 1 }))
        EXPECT_NEAR (g, 0.5, 1e-9);

    EXPECT_EQ (VirtualSpeakerPanner (realDirections (24)).getNumImaginarySpeakers(), 1);  // below only
    EXPECT_EQ (VirtualSpeakerPanner (realDirections (22)).getNumImaginarySpeakers(), 0);
}
