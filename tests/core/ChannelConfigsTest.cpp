/*
 * Tests the lookups over the channel-configuration and speaker tables, keyed by integer id:
 * channel counts, ambisonic order, kind, and which input or output list an id is on. It also
 * covers name-to-id resolution per side, choice indices within the sorted lists, and speaker
 * positions. Ids absent from the tables throw std::out_of_range, while -1 is a real "Invalid"
 * entry with 0 channels and no order.
 */
#include "core/ChannelConfigs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

TEST (ChannelConfigs, channelCountsAndOrders)
{
    // Ambisonic rows follow (order + 1)^2 channels, so order 3 gives 16 and order 7 gives 64.
    // Non-ambisonic ids report order -1, and ids 40 to 42 are the FuMa entries.
    const struct { int id, channels, order; } cases[] = {
        { -1, 0, -1 }, { 1, 1, -1 }, { 2, 1, -1 }, { 4, 2, -1 }, { 22, 8, -1 }, { 39, 24, -1 },
        { 40, 4, 1 }, { 41, 9, 2 }, { 42, 16, 3 }, { 43, 4, 1 }, { 45, 16, 3 }, { 46, 25, 4 },
        { 48, 49, 6 }, { 49, 64, 7 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getNumChannels (c.id), c.channels) << c.id;
        EXPECT_EQ (getAmbisonicOrder (c.id), c.order) << c.id;
        EXPECT_EQ (isAmbisonicConfig (c.id), c.order > 0) << c.id;
        EXPECT_EQ (isFuMaConfig (c.id), c.id >= 40 && c.id <= 42) << c.id;
    }
}

TEST (ChannelConfigs, kindsAndSides)
{
    using Kind = ChannelConfigKind;
    // Ids 0 and 50 fall outside the table and read as invalid. Side membership is not symmetric: 1
    // is output-only, 2 and the FuMa ids are input-only, and the binaural id 4 is output-only.
    const struct { int id; Kind kind; bool input, output; } cases[] = {
        { -1, Kind::invalid, false, false },   { 0, Kind::invalid, false, false },   { 50, Kind::invalid, false, false },
        { 1, Kind::speakers, false, true },    { 2, Kind::speakers, true, false },   { 3, Kind::speakers, true, true },
        { 4, Kind::binaural, false, true },    { 5, Kind::speakers, true, false },   { 7, Kind::speakers, true, false },
        { 8, Kind::speakers, true, true },     { 22, Kind::speakers, true, true },   { 39, Kind::speakers, true, true },
        { 40, Kind::fuMa, true, false },       { 42, Kind::fuMa, true, false },      { 43, Kind::ambisonic, true, true },
        { 49, Kind::ambisonic, true, true },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getConfigKind (c.id), c.kind) << c.id;
        EXPECT_EQ (isSpeakerConfig (c.id), c.kind == Kind::speakers) << c.id;
        EXPECT_EQ (isBinauralConfig (c.id), c.kind == Kind::binaural) << c.id;
        EXPECT_EQ (isOnConfigList (c.id, false), c.input) << c.id;
        EXPECT_EQ (isOnConfigList (c.id, true), c.output) << c.id;
        // The lists are sets, so count is 0 or 1 and must agree with isOnConfigList.
        EXPECT_EQ (getConfigList (false).count (c.id), c.input ? 1u : 0u) << c.id;
        EXPECT_EQ (getConfigList (true).count (c.id), c.output ? 1u : 0u) << c.id;
    }
}

TEST (ChannelConfigs, missingKeysThrowTheTableError)
{
    for (auto id : { 0, 50, -2 })
    {
        try
        {
            getNumChannels (id);
            ADD_FAILURE() << id;
        }
        catch (const std::out_of_range& e)
        {
            // The exact what() text is pinned, so a throw from another site with different wording
            // fails this check.
            EXPECT_STREQ (e.what(), "invalid unordered_map<K, T> key");
        }

        EXPECT_THROW (getConfigName (id), std::out_of_range);
        EXPECT_THROW (getSpeakerPositions (id), std::out_of_range);
    }

    // -1 is a stored entry, so it resolves instead of throwing.
    EXPECT_EQ (getConfigName (-1), "Invalid");
    EXPECT_TRUE (getSpeakerPositions (-1).empty());
}

TEST (ChannelConfigs, namesResolvePerSide)
{
    // Names are matched case-sensitively ("mono" misses), and the same name can give different ids
    // per side ("Mono" is 2 for input and 1 for output). Unknown and empty names give -1.
    const struct { const char* name; bool isOutput; int id; } cases[] = {
        { "Mono", false, 2 }, { "Mono", true, 1 }, { "7.1.4ch", false, 26 }, { "7.1.4ch", true, 26 },
        { "Invalid", false, -1 }, { "mono", false, -1 }, { "Binaural(QSB)", true, 4 },
        { "3rd Order Ambisonic(FuMa)", false, 42 }, { "", true, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getConfigIdFromName (c.name, c.isOutput), c.id) << c.name << " " << c.isOutput;
}

TEST (ChannelConfigs, listsAndChoiceIndices)
{
    const auto inputs = getConfigList (false);
    const auto outputs = getConfigList (true);
    EXPECT_EQ (inputs.size(), 47u);
    EXPECT_EQ (outputs.size(), 42u);
    EXPECT_EQ (*inputs.begin(), 2);
    EXPECT_EQ (*outputs.begin(), 1);

    // The choice index is the id's position in its side's ascending set. 49 is last in both: 46 of
    // 47 inputs and 41 of 42 outputs. An id not on that side gives -1.
    const struct { int id; bool isOutput; int index; } cases[] = {
        { 2, false, 0 }, { 3, false, 1 }, { 1, true, 0 }, { 4, true, 2 }, { 2, true, -1 },
        { 1, false, -1 }, { 49, false, 46 }, { 49, true, 41 }, { 40, true, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getConfigChoiceIndex (c.id, c.isOutput), c.index) << c.id << " " << c.isOutput;
}

TEST (ChannelConfigs, configsUpToAndChannelCounts)
{
    // getConfigsUpTo(n) gathers ids with between 1 and n channels. 0 gives nothing, even though -1
    // has 0 channels, and 64 gives 49, which is every table entry except -1.
    EXPECT_TRUE (getConfigsUpTo (0).empty());
    EXPECT_EQ (getConfigsUpTo (1), (std::set<int> { 1, 2 }));
    EXPECT_EQ (getConfigsUpTo (2), (std::set<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (getConfigsUpTo (64).size(), 49u);

    for (auto n : { 4, 14, 16, 24 })
        EXPECT_TRUE (hasConfigWithNumChannels (n)) << n;

    // No configuration has 15, 17, 65 or 0 channels.
    for (auto n : { 15, 17, 65, 0 })
        EXPECT_FALSE (hasConfigWithNumChannels (n)) << n;

    for (auto isOutput : { false, true })
    {
        const auto [fewest, most] = getMinMaxConfigsByNumChannels (getConfigList (isOutput));
        EXPECT_EQ (getNumChannels (fewest), 1);
        EXPECT_EQ (getNumChannels (most), 64);
    }

    // An empty list has no extremes and yields the pair (-1, -1).
    EXPECT_EQ (getMinMaxConfigsByNumChannels ({}), std::make_pair (-1, -1));
}

TEST (ChannelConfigs, speakerPositions)
{
    // Mono is a single speaker at the origin, with length 0.
    const auto mono = getSpeakerPositions (2);
    ASSERT_EQ (mono.size(), 1u);
    EXPECT_EQ (mono[0].length(), 0.0);

    const auto fiveOne = getSpeakerPositions (11);
    ASSERT_EQ (fiveOne.size(), 6u);
    EXPECT_EQ (fiveOne[3].length(), 0.0);
    // The first 5.1 speaker sits at (-sin 30°, cos 30°), and entry 3 is at the origin.
    EXPECT_NEAR (fiveOne[0].x, -0.5, 1e-5);
    EXPECT_NEAR (fiveOne[0].y, 0.8660254, 1e-5);

    // Ambisonic configurations have no speaker positions.
    EXPECT_TRUE (getSpeakerPositions (43).empty());

    // The cube: BFL, BFR, BRL, BRR, TFL, TFR, TRL, TRR at +-1/sqrt 3.
    const auto cube = getSpeakerPositions (22);
    ASSERT_EQ (cube.size(), 8u);
    const auto c = 1.0 / std::sqrt (3.0);
    const double signs[8][3] = { { -1, 1, -1 }, { 1, 1, -1 }, { -1, -1, -1 }, { 1, -1, -1 },
                                 { -1, 1, 1 }, { 1, 1, 1 }, { -1, -1, 1 }, { 1, -1, 1 } };

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR (cube[(size_t) i].x, signs[i][0] * c, 1e-4) << i;
        EXPECT_NEAR (cube[(size_t) i].y, signs[i][1] * c, 1e-4) << i;
        EXPECT_NEAR (cube[(size_t) i].z, signs[i][2] * c, 1e-4) << i;
    }

    // The raw tables are read directly: 56 speaker entries and 50 channel configurations, the
    // latter counting the -1 entry.
    EXPECT_EQ (tableAt (speakerTable(), 54).isLfe, 1);
    EXPECT_EQ (tableAt (speakerTable(), 37).label, "Top");
    EXPECT_EQ (speakerTable().size(), 56u);
    EXPECT_EQ (channelConfigTable().size(), 50u);
    EXPECT_EQ (tableAt (curveNameTable(), 2), "Off");
    EXPECT_EQ (tableAt (shapeNameTable(), 1), "Spherical");
}
