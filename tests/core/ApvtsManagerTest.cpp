/*
 * Exercises the parameter manager that the processor fixture provides. It covers the rules the
 * manager applies on top of raw parameter writes: attenuation start kept below end, link toggles
 * that copy writes to partner parameters, azimuth wrapping, and position limits. It also checks
 * that hosts only see normalised values in [0, 1], and that bool, int and channel-config readers
 * agree with what the parameters display. Unknown ids must read as zero or empty and be ignored on
 * write.
 */
#include "support/ProcessorFixture.h"

#include <cmath>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    using ApvtsManagerTest = klvtest::ProcessorFixture;

    // Stores every normalised value that a watched parameter reports to its listeners, in order.
    struct HostValueRecorder : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override  { values.push_back (value); }
        void parameterGestureChanged (int, bool) override {}
        std::vector<float> values;
    };
}

TEST_F (ApvtsManagerTest, attenuationStartAndEndStayApart)
{
    // Default ends 5.7157674, default starts 1.
    manager.setAttenuationStart (DistanceGainAttStart(), 6.0f);
    EXPECT_NEAR (manager.getValue (DistanceGainAttStart()), 5.196152f, 1.0e-5f);   // end - 0.0001, then the range

    // With the end at 2, a start of 6 is clamped to 2 - 0.0001 = 1.9999.
    manager.setValue (DistanceGainAttEnd(), 2.0f);
    manager.setAttenuationStart (DistanceGainAttStart(), 6.0f);
    EXPECT_NEAR (manager.getValue (DistanceGainAttStart()), 1.9999f, 1.0e-5f);

    // The EQ end is held 0.0001 above its start, which the expected 1.0001 places at 1.
    manager.setAttenuationEnd (DistanceEqGainAttEnd(), 0.5f);
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttEnd()), 1.0001f, 1.0e-5f);

    // Moving the EQ start with the link off leaves the gain start where the first block put it.
    manager.setAttenuationStart (DistanceEqGainAttStart(), 0.5f);
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttStart()), 0.5f, 1.0e-5f);
    EXPECT_NEAR (manager.getValue (DistanceGainAttStart()), 1.9999f, 1.0e-5f);   // no link: untouched
}

TEST_F (ApvtsManagerTest, linkWritesBothKindsAfterGuardingAgainstItsOwnPartner)
{
    manager.setBoolValue (DistanceAttLink(), true);
    manager.setValue (DistanceEqGainAttEnd(), 2.0f);
    manager.setValue (DistanceGainAttEnd(), 10.0f);

    // The EQ start of 3 is first clamped against its own end of 2, giving 1.9999. That result is
    // copied to the gain start, even though the gain end of 10 alone would have allowed 3.
    manager.setAttenuationStart (DistanceEqGainAttStart(), 3.0f);
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttStart()), 1.9999f, 1.0e-5f);
    EXPECT_NEAR (manager.getValue (DistanceGainAttStart()), 1.9999f, 1.0e-5f);

    // The link copies end writes too: setting the gain end to 4 also sets the EQ end to 4.
    manager.setAttenuationEnd (DistanceGainAttEnd(), 4.0f);
    EXPECT_NEAR (manager.getValue (DistanceGainAttEnd()), 4.0f, 1.0e-5f);
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttEnd()), 4.0f, 1.0e-5f);

    manager.setAttenuationCurve (DistanceGainAttCurve(), AttenuationCurve::Linear);
    EXPECT_EQ (manager.getValueText (DistanceGainAttCurve()), "Linear");
    EXPECT_EQ (manager.getValueText (DistanceEqGainAttCurve()), "Linear");

    // With the link off, a curve change reaches only its own parameter. The EQ curve reads "Off"
    // as choice index 2.
    manager.setBoolValue (DistanceAttLink(), false);
    manager.setAttenuationCurve (DistanceEqGainAttCurve(), AttenuationCurve::Off);
    EXPECT_EQ (manager.getValueText (DistanceGainAttCurve()), "Linear");
    EXPECT_EQ (manager.getValueText (DistanceEqGainAttCurve()), "Off");
    EXPECT_EQ (manager.getIntValue (DistanceEqGainAttCurve()), 2);
}

TEST_F (ApvtsManagerTest, scaleLinksMoveTheirPairs)
{
    // Each row sets the three link toggles, moves one axis, and lists which axes must end at 3.
    // Links chain: with Width-Height and Height-Depth on, moving Depth pulls Height, and through
    // it Width.
    const struct
    {
        bool widthHeight, heightDepth, depthWidth;
        const juce::String& moved;
        bool width, height, depth;   // which scales follow
    } cases[] = {
        { false, false, false, Width(),  true,  false, false },
        { true,  false, false, Depth(),  false, false, true },
        { true,  false, false, Height(), true,  true,  false },
        { false, true,  false, Width(),  true,  false, false },
        { false, true,  false, Depth(),  false, true,  true },
        { false, false, true,  Height(), false, true,  false },
        { false, false, true,  Depth(),  true,  false, true },
        { true,  true,  false, Depth(),  true,  true,  true },
        { false, true,  true,  Width(),  true,  true,  true },
        { true,  false, true,  Height(), true,  true,  true },
    };

    for (const auto& c : cases)
    {
        // Every row starts from all three scales at 1, so the result of an earlier row cannot leak
        // into the next.
        for (const auto* id : { &Width(), &Height(), &Depth() })
            manager.setValue (*id, 1.0f);

        manager.setBoolValue (WidthHeightLink(), c.widthHeight);
        manager.setBoolValue (HeightDepthLink(), c.heightDepth);
        manager.setBoolValue (DepthWidthLink(), c.depthWidth);
        manager.setScale (c.moved, 1.0f);   // normalised 1: scale 3

        SCOPED_TRACE (c.moved + " with links " + juce::String ((int) c.widthHeight) + juce::String ((int) c.heightDepth) + juce::String ((int) c.depthWidth));
        // getNumScaleLinks must equal the number of toggles that are on.
        EXPECT_EQ (manager.getNumScaleLinks(), (int) c.widthHeight + (int) c.heightDepth + (int) c.depthWidth);
        EXPECT_FLOAT_EQ (manager.getValue (Width()), c.width ? 3.0f : 1.0f);
        EXPECT_FLOAT_EQ (manager.getValue (Height()), c.height ? 3.0f : 1.0f);
        EXPECT_FLOAT_EQ (manager.getValue (Depth()), c.depth ? 3.0f : 1.0f);
    }
}

TEST_F (ApvtsManagerTest, azimuthIsWrappedIntoPlusMinusPi)
{
    // At the centre the position gives no direction, so the stored azimuth is what was set.
    const struct { float set; double stored; } cases[] = {
        { 4.0f, 4.0 - 2.0 * juce::MathConstants<double>::pi },
        { -3.0f, -3.0 },
        { -3.1415927f, 3.1415926 },   // single-precision -pi lies just below -pi
    };

    for (const auto& c : cases)
    {
        manager.setAzimuth (c.set);
        EXPECT_NEAR (manager.getAzimuth(), c.stored, 1.0e-6) << c.set;
    }
}

TEST_F (ApvtsManagerTest, radiusIsLimitedToTheCornerAndEachAxisToTheScene)
{
    // Only y comes out non-zero, so the limit of 3 is reached along a single axis and the radius
    // reads back as 3.
    manager.setRadius (10.0f);
    klvtest::expectNear (manager.getPosition(), { 0.0, 3.0, 0.0 });
    EXPECT_NEAR (manager.getRadius(), 3.0f, 1.0e-3f);
}

TEST_F (ApvtsManagerTest, hostOnlyEverReceivesNormalisedValuesWithinZeroToOne)
{
    HostValueRecorder recorder;

    // Listeners see the normalised values that reach the host through the parameters.
    for (const auto* id : { &Panner3D_X(), &Panner3D_Y(), &Panner3D_Z() })
        manager.getParameter (*id)->addListener (&recorder);

    manager.setPosition ({ 10.0, -10.0, 2.0 });
    // A NaN x is dropped rather than forwarded.
    manager.setPosition ({ std::nan (""), 0.0, 0.0 });
    manager.setRadius (5.0f);
    manager.setElevation (1.0f);

    // The recorder lives on the stack, so it must be detached before it is destroyed at the end of
    // the test.
    for (const auto* id : { &Panner3D_X(), &Panner3D_Y(), &Panner3D_Z() })
        manager.getParameter (*id)->removeListener (&recorder);

    ASSERT_FALSE (recorder.values.empty());

    for (auto value : recorder.values)
    {
        EXPECT_GE (value, 0.0f);
        EXPECT_LE (value, 1.0f);
    }

    EXPECT_TRUE (std::isfinite (manager.getX()));   // the value that is not a number was left out
}

TEST_F (ApvtsManagerTest, readersAndTheFrameworksThresholdAgree)
{
    // The output config parameter holds choice index 2, and getChannelConfig(true) maps it to id
    // 4, which is index 2 of the output list.
    EXPECT_EQ (manager.getIntValue (TranscodingOrder()), 7);
    EXPECT_NEAR (manager.getValue (OutputChannelConfig()), 2.0f, 1.0e-5f);   // the choice index
    EXPECT_EQ (manager.getChannelConfig (true), 4);
    EXPECT_EQ (manager.getChannelConfig (false), 2);

    manager.setIntValue (TranscodingOrder(), 3);
    EXPECT_EQ (manager.getIntValue (TranscodingOrder()), 3);

    // A toggle holds exactly what it shows, whatever normalised value a host writes.
    for (auto normalised : { 0.0f, 0.3f, 0.5f, 0.7f, 1.0f })
    {
        manager.setValueNotifyingHost (WidthHeightLink(), normalised);
        const auto shownOn = manager.getValueText (WidthHeightLink()) == "On";
        EXPECT_EQ (manager.getBoolValue (WidthHeightLink()), shownOn) << normalised;
        EXPECT_EQ (manager.getNormalisedValue (WidthHeightLink()), shownOn ? 1.0f : 0.0f) << normalised;
    }
}

TEST_F (ApvtsManagerTest, channelConfigurationsAreSetByIdAndUnknownIdsAreHarmless)
{
    // Setting by id stores the id's choice index. Output id 3 displays as "Stereo".
    manager.setChannelConfig (true, 3);
    EXPECT_EQ (manager.getChannelConfig (true), 3);
    EXPECT_EQ (manager.getValueText (OutputChannelConfig()), "Stereo");

    manager.setChannelConfig (false, 2);
    manager.setChannelConfig (true, 999);   // not in the list: its first entry
    EXPECT_EQ (manager.getChannelConfig (true), 1);

    // Each call with a missing id, and setIntValue on a float parameter, must leave the state
    // alone. Width still reading 1 checks the latter.
    EXPECT_EQ (manager.getParameter ("NoSuchParameter"), nullptr);
    manager.setValue ("NoSuchParameter", 1.0f);
    manager.setIntValue (Width(), 2);   // not an integer parameter
    manager.beginChangeGesture ("NoSuchParameter");
    manager.endChangeGesture ("NoSuchParameter");
    EXPECT_FLOAT_EQ (manager.getValue (Width()), 1.0f);
}

TEST_F (ApvtsManagerTest, anIdThatNamesNoParameterReadsAsNothing)
{
    // Views take their ids from the script, which may name no parameter at all.
    for (const juce::String id : { "", "NoSuchParameter", "masterGain" })
    {
        // Every reader returns its zero value (0, empty text, or false) instead of failing on an
        // unresolved id, the empty id included.
        EXPECT_EQ (manager.getValue (id), 0.0f) << id;
        EXPECT_EQ (manager.getIntValue (id), 0) << id;
        EXPECT_EQ (manager.getNormalisedValue (id), 0.0f) << id;
        EXPECT_EQ (manager.getValueText (id), juce::String()) << id;
        EXPECT_EQ (manager.getDefaultValue (id), 0.0f) << id;
        EXPECT_FALSE (manager.getBoolValue (id)) << id;
    }
}
