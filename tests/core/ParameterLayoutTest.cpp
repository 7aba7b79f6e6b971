/*
 * Pins the processor's parameter layout as a host sees it: order, IDs, names, automation flags,
 * default text and normalised defaults, text at the range ends, text round trips, degree entry for
 * rotations, and a single parameter group. Every test builds a BareProcessor and reads its
 * parameters by index, so the 24 rows below must stay in the order the processor declares them.
 */
#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    // One expected parameter; a negative normalisedDefault skips the default check.
    struct Row
    {
        const char* id;
        const char* name;
        bool automatable;
        const char* defaultText;
        float normalisedDefault;
    };

    // Host order.
    const Row rows[] = {
        { "WChannelGain",           "Density",                     true,  "0.0",           1.0f },
        { "MasterGain",             "Master Gain",                 true,  "0.0dB",         20.0f / 32.0f },
        { "TranscodingOrder",       "Transcoding Ambisonic Order", true,  "7",             1.0f },
        { "Panner3D_X",             "X",                           true,  "0.00",          0.5f },
        { "Panner3D_Y",             "Y",                           true,  "0.00",          0.5f },
        { "Panner3D_Z",             "Z",                           true,  "0.00",          0.5f },
        { "Panner3D_YAW",           "Yaw",                         true,  "0",             0.5f },
        { "Panner3D_PITCH",         "Pitch",                       true,  "0",             0.5f },
        { "Panner3D_ROLL",          "Roll",                        true,  "0",             0.5f },
        { "Width",                  "Width",                       true,  "1.0",           1.0f / 3.0f },
        { "Height",                 "Height",                      true,  "1.0",           1.0f / 3.0f },
        { "Depth",                  "Depth",                       true,  "1.0",           1.0f / 3.0f },
        { "WidthHeightLink",        "Width Height Link",           true,  "Off",           0.0f },
        { "HeightDepthLink",        "Height Depth Link",           true,  "Off",           0.0f },
        { "DepthWidthLink",         "Depth Width Link",            true,  "Off",           0.0f },
        { "DistanceGainAttStart",   "Gain Attenuation Start",      false, "1.00",          1.0f / 5.196152f },
        { "DistanceGainAttEnd",     "Gain Attenuation End",        false, "5.72",          5.7157674f / 20.0f },
        { "DistanceGainAttCurve",   "Gain Attenuation Curve",      false, "Cosine",        0.0f },
        { "DistanceEqGainAttStart", "EQ Attenuation Start",        false, "1.00",          1.0f / 5.196152f },
        { "DistanceEqGainAttEnd",   "EQ Attenuation End",          false, "5.72",          5.7157674f / 20.0f },
        { "DistanceEqGainAttCurve", "EQ Attenuation Curve",        false, "Cosine",        0.0f },
        { "DistanceAttLink",        "Distance Attenuation Link",   true,  "Off",           0.0f },
        { "InputChannelConfig",     "Input Channel Config",        false, "Mono",          0.0f },
        { "OutputChannelConfig",    "Output Channel Config",       false, "Binaural(QSB)", -1.0f },  // depends on the list length
    };

    // Treats every parameter as a RangedAudioParameter; the index is the host order.
    juce::RangedAudioParameter& parameterAt (juce::AudioProcessor& processor, int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }
}

TEST (ParameterLayout, everyParameterInHostOrderWithItsNameFlagAndDefaults)
{
    klvtest::BareProcessor processor;
    // At least 24 parameters are required before the loop indexes them.
    ASSERT_GE (processor.getParameters().size(), 24);

    for (int i = 0; i < 24; ++i)
    {
        const auto& row = rows[i];
        auto& parameter = parameterAt (processor, i);
        SCOPED_TRACE (row.id);

        EXPECT_EQ (parameter.paramID, row.id);
        EXPECT_EQ (parameter.getName (100), row.name);
        EXPECT_EQ (parameter.isAutomatable(), row.automatable);
        EXPECT_EQ (parameter.getCurrentValueAsText(), row.defaultText);
        EXPECT_EQ (parameter.getLabel(), "");

        // The output config row is skipped here and checked by text and choice index after the
        // loop instead.
        if (row.normalisedDefault >= 0.0f)
        {
            // MasterGain runs from -20 dB to 12 dB, so its 0 dB default sits at 20 / 32 = 0.625;
            // yaw runs from -180 to 180, so its 0 default sits at 0.5.
            EXPECT_NEAR (parameter.getDefaultValue(), row.normalisedDefault, 1.0e-6f);
        }
    }

    auto& output = parameterAt (processor, 23);
    EXPECT_EQ (output.getText (output.getDefaultValue(), 100), "Binaural(QSB)");
    // Choice index 2 of the output list is the default "Binaural(QSB)".
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (output).getIndex(), 2);
}

TEST (ParameterLayout, extremesAndChoiceEnds)
{
    klvtest::BareProcessor processor;
    auto& manager = processor.getApvtsManager();

    // Each case moves a parameter to one end of its range and reads the displayed text; the two
    // curve cases show Cosine as choice 0 and Off as the last choice.
    const struct { const juce::String& id; float normalised; const char* text; } cases[] = {
        { ParameterIds::MasterGain(),           0.0f, "-20.0dB" },
        { ParameterIds::MasterGain(),           1.0f, "12.0dB" },
        { ParameterIds::Panner3D_YAW(),         0.0f, "-180" },
        { ParameterIds::Panner3D_YAW(),         1.0f, "180" },
        { ParameterIds::WChannelGain(),         0.0f, "-3.0" },
        { ParameterIds::TranscodingOrder(),     0.0f, "1" },
        { ParameterIds::DistanceGainAttCurve(), 1.0f, "Off" },
        { ParameterIds::DistanceGainAttCurve(), 0.0f, "Cosine" },
        { ParameterIds::DistanceGainAttStart(), 1.0f, "5.20" },
        { ParameterIds::DistanceGainAttEnd(),   1.0f, "20.00" },
    };

    for (const auto& c : cases)
    {
        // setValueNotifyingHost takes a normalised value, not a value in the parameter's own
        // units.
        manager.setValueNotifyingHost (c.id, c.normalised);
        EXPECT_EQ (manager.getValueText (c.id), c.text) << c.id << " at " << c.normalised;
    }
}

TEST (ParameterLayout, everyTextReadsBackToTheValueItShows)
{
    klvtest::BareProcessor processor;

    for (int i = 0; i < 24; ++i)
    {
        auto& parameter = parameterAt (processor, i);

        // Both ends plus two points between steps: text → value → text must return the same text,
        // so the displayed rounding never reads back as a different value.
        for (auto normalised : { 0.0f, 0.37f, 0.8f, 1.0f })
        {
            const auto text = parameter.getText (normalised, 100);
            EXPECT_EQ (parameter.getText (parameter.getValueForText (text), 100), text) << parameter.paramID;
        }
    }
}

TEST (ParameterLayout, rotationTextIsTypedInDegrees)
{
    klvtest::BareProcessor processor;
    // Yaw text is typed in degrees while convertFrom0to1 yields radians, so "90" comes back as
    // π/2.
    auto& yaw = *processor.getApvtsManager().getParameter (ParameterIds::Panner3D_YAW());

    const struct { const char* typed; float radians; } cases[] = {
        { "90", juce::MathConstants<float>::halfPi },
        { "-45", -juce::MathConstants<float>::pi / 4.0f },
        { "0", 0.0f },
        { "720", juce::MathConstants<float>::pi },   // clamped to the range
    };

    for (const auto& c : cases)
        EXPECT_NEAR (yaw.convertFrom0to1 (yaw.getValueForText (c.typed)), c.radians, 1.0e-5f) << c.typed;
}

TEST (ParameterLayout, oneGroupHoldsEveryParameter)
{
    klvtest::BareProcessor processor;
    // A non-recursive listing; since the one group also has no subgroups, every parameter sits
    // directly in it.
    const auto groups = processor.getParameterTree().getSubgroups (false);

    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), "Gropup");
    EXPECT_EQ (groups[0]->getName(), "Global");
    EXPECT_EQ (groups[0]->getSeparator(), "|");
    EXPECT_EQ (groups[0]->getParameters (false).size(), 24);
    EXPECT_TRUE (groups[0]->getSubgroups (false).isEmpty());
}
