/*
 * Checks how distance attenuation turns a source's distance into a gain factor and an EQ shelf,
 * and how the per-source attenuation slots are republished as the position, the ramp ends, the
 * channel configuration and the sample rate change. The fixture's manager drives every change, and
 * each slot exposes an atomic gain and a published shelf. Slots are read after settle() or
 * prepare(), and their shelves are compared coefficient by coefficient with JUCE's own 4 kHz high
 * shelf built for the same rate and gain.
 */
#include "support/ProcessorFixture.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    struct DistanceAttenuationTest : klvtest::ProcessorFixture
    {
        // The mono input's single source sits at the group position.
        const AttenuationSlot& slotAt (const juce::Vector3D<double>& position)
        {
            // The group is moved and settled before slot 0 is read. Callers keep the returned
            // reference across later changes and rate switches, so the slot is refreshed in place
            // rather than replaced.
            manager.setPosition (position);
            settle();
            return manager.getAttenuationSlots()[0];
        }

        static BiquadCoefficients shelfOf (const AttenuationSlot& slot)
        {
            BiquadCoefficients coefficients {};
            // A fresh neverRead marker makes readIfChanged copy whatever is currently published,
            // so this returns the current set even if another reader has already seen it.
            auto lastSeen = PublishedBiquad::neverRead;
            slot.shelf.readIfChanged (coefficients, lastSeen);
            return coefficients;
        }

        static BiquadCoefficients expectedShelf (double sampleRate, float gain)
        {
            // JUCE's high shelf at 4 kHz with Q 1 and the linear gain factor; its raw coefficients
            // are copied into the plain array so both sides compare element by element.
            const auto shelf = juce::dsp::IIR::Coefficients<float>::makeHighShelf (sampleRate, 4000.0f, 1.0f, gain);
            BiquadCoefficients coefficients;
            std::copy_n (shelf->getRawCoefficients(), coefficients.size(), coefficients.begin());
            return coefficients;
        }

        static void expectShelf (const AttenuationSlot& slot, const BiquadCoefficients& expected)
        {
            const auto actual = shelfOf (slot);

            // Each coefficient is checked to 1e-6 on its own, so a failure names the index that
            // drifted.
            for (size_t i = 0; i < actual.size(); ++i)
                EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << "coefficient " << i;
        }
    };
}

TEST_F (DistanceAttenuationTest, factorsOfTheCurvesAtTheirDistances)
{
    // Each case sets both ramp ends and the curve, then reads the factor at a point on the y axis,
    // so the distance is the point's distance from the origin. For example, Linear 1..3 at
    // distance 2 expects 0.5, halfway down the ramp, and at 3 it reaches 0. Off keeps 1 past the
    // end, and equal ends behave as a step. With start 3 beyond end 2, the factor is 1 at 2.5 and
    // 0 at 3.5.
    const struct
    {
        float start, end;
        AttenuationCurve curve;
        double distance;
        float factor;
    } cases[] = {
        { 1.0f, 5.7157674f, AttenuationCurve::Cosine, 0.0,      1.0f },
        { 1.0f, 5.7157674f, AttenuationCurve::Cosine, 1.0,      1.0f },
        { 1.0f, 5.7157674f, AttenuationCurve::Cosine, 3.0,      0.78618f },
        { 1.0f, 5.7157674f, AttenuationCurve::Cosine, 5.196152, 0.17222f },
        { 1.0f, 3.0f,       AttenuationCurve::Linear, 2.0,      0.5f },
        { 1.0f, 3.0f,       AttenuationCurve::Linear, 3.0,      0.0f },
        { 1.0f, 3.0f,       AttenuationCurve::Cosine, 3.0,      0.0f },
        { 1.0f, 3.0f,       AttenuationCurve::Off,    3.0,      1.0f },
        { 1.0f, 3.0f,       AttenuationCurve::Off,    5.0,      1.0f },
        { 2.0f, 2.0f,       AttenuationCurve::Linear, 2.0,      0.0f },   // zero-width ramp: a step
        { 2.0f, 2.0f,       AttenuationCurve::Cosine, 1.5,      1.0f },
        { 3.0f, 2.0f,       AttenuationCurve::Linear, 2.5,      1.0f },   // start beyond end
        { 3.0f, 2.0f,       AttenuationCurve::Linear, 3.5,      0.0f },
    };

    for (const auto& c : cases)
    {
        manager.setValue (DistanceGainAttStart(), c.start);
        manager.setValue (DistanceGainAttEnd(), c.end);
        manager.setAttenuationCurve (DistanceGainAttCurve(), c.curve);

        const auto factor = manager.getGainAttenuation ({ 0.0, c.distance, 0.0 });
        // Checked separately so a NaN from the zero-width or reversed ramps fails plainly, not
        // only as a mismatch.
        EXPECT_TRUE (std::isfinite (factor));
        EXPECT_NEAR (factor, c.factor, 1.0e-4f) << c.start << ".." << c.end << " curve " << (int) c.curve << " at " << c.distance;
    }

    // Changing curves and ends leaves both shapes at Spherical.
    EXPECT_EQ (manager.getGainAttenuationShape(), AttenuationShape::Spherical);
    EXPECT_EQ (manager.getEqAttenuationShape(), AttenuationShape::Spherical);
}

TEST_F (DistanceAttenuationTest, slotsFollowTheSourcesAndTheSampleRate)
{
    prepare (48000.0);

    const auto& centre = slotAt ({ 0.0, 0.0, 0.0 });
    // At the centre the gain is exactly 1, and the shelf matches one built with gain 1.
    EXPECT_EQ (centre.gain.load(), 1.0f);
    expectShelf (centre, expectedShelf (48000.0, 1.0f));

    const auto& middle = slotAt ({ 0.0, 3.0, 0.0 });
    EXPECT_NEAR (middle.gain.load(), 0.78618f, 1.0e-4f);
    // Here the shelf gain equals the level gain because both ramps still have the same default
    // ends.
    expectShelf (middle, expectedShelf (48000.0, middle.gain.load()));

    // Pulling both ends in to 2 leaves the source at distance 3, past both ramps. The gain drops
    // to exactly 0, while the shelf is built with a 0.001 floor rather than 0.
    manager.setValue (DistanceGainAttEnd(), 2.0f);
    manager.setValue (DistanceEqGainAttEnd(), 2.0f);
    settle();
    EXPECT_EQ (middle.gain.load(), 0.0f);
    expectShelf (middle, expectedShelf (48000.0, 0.001f));

    // Re-preparing at another rate recomputes the same slot's shelf without any position change.
    prepare (96000.0);
    expectShelf (middle, expectedShelf (96000.0, 0.001f));
}

TEST_F (DistanceAttenuationTest, everySlotOfTheInputIsRecomputedAndTheOthersKept)
{
    // The 7.1 config gives eight sources, one per slot; preparing twice checks that the second
    // rate replaces the first in every slot.
    manager.setChannelConfig (false, getConfigIdFromName ("7.1ch", false));
    manager.setValue (DistanceEqGainAttEnd(), 1.5f);
    prepare (44100.0);
    prepare (96000.0);

    const auto& slots = manager.getAttenuationSlots();
    const auto sources = positions();
    ASSERT_EQ (sources.size(), 8u);

    for (size_t i = 0; i < sources.size(); ++i)
    {
        SCOPED_TRACE ("slot " + juce::String ((int) i));
        // The EQ factor is floored at 0.001, as in the single-source test.
        expectShelf (slots[i], expectedShelf (96000.0, std::max (0.001f, manager.getEqAttenuation (sources[i]))));
    }

    // Snapshot of slot 2 before switching to configuration 3, which leaves that slot without a
    // source.
    const auto thirdBefore = shelfOf (slots[2]);
    manager.setChannelConfig (false, 3);
    manager.setValue (DistanceEqGainAttEnd(), 20.0f);
    settle();

    expectShelf (slots[0], expectedShelf (96000.0, std::max (0.001f, manager.getEqAttenuation (positions()[0]))));
    EXPECT_EQ (shelfOf (slots[2]), thirdBefore);                        // belongs to no source any more
    EXPECT_EQ (shelfOf (slots[8]), flatBiquad);                         // never used
}

TEST_F (DistanceAttenuationTest, shelvesStayFlatWithoutAUsableSampleRate)
{
    // With both ends at 2, the source at 3 is past both ramps, so any shelf published here would
    // not be flat.
    manager.setValue (DistanceGainAttEnd(), 2.0f);
    manager.setValue (DistanceEqGainAttEnd(), 2.0f);

    const auto& slot = slotAt ({ 0.0, 3.0, 0.0 });   // before any preparation: rate 0
    EXPECT_EQ (slot.gain.load(), 0.0f);
    EXPECT_EQ (shelfOf (slot), flatBiquad);

    prepare (8000.0);   // 4 kHz would be Nyquist
    EXPECT_EQ (shelfOf (slot), flatBiquad);

    // At 22050 Hz, 4 kHz lies below Nyquist (11025 Hz), so a real shelf is published.
    prepare (22050.0);
    expectShelf (slot, expectedShelf (22050.0, 0.001f));
}
