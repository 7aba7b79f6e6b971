/*
 * Builds the plugin's parameter layout. Each parameter is created into a flat list in a fixed
 * order, then moved into one group, which becomes the layout's only top-level entry. Small helpers
 * supply the display formatting, the curve and configuration choice lists drawn from the constant
 * tables, and the three parameters of each distance attenuation. The attenuation and
 * channel-configuration parameters are wrapped in UnautomatableParameter; every other parameter is
 * a plain JUCE parameter.
 */
#include "core/ApvtsManager.h"

#include "core/ChannelConfigs.h"
#include "core/ParameterIds.h"
#include "core/PositionMath.h"
#include "core/UnautomatableParameter.h"

namespace tessaline
{

namespace
{
    using Float = juce::AudioParameterFloat;
    using Choice = juce::AudioParameterChoice;
    using FloatAttributes = juce::AudioParameterFloatAttributes;
    using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    constexpr float pi = 3.1415927f;
    constexpr float cornerDistance = 5.196152f;   // centre of the scene cube to a corner
    // About 5.716, so the default end lies a tenth beyond the farthest corner.
    constexpr float defaultAttenuationEnd = 1.1f * cornerDistance;

    FloatAttributes formatted (const char* format, const char* suffix = "")
    {
        return FloatAttributes().withStringFromValueFunction ([format, suffix] (float value, int)
        {
            // printf-style formatting of the value followed by the suffix: "%0.1f" with "dB" shows
            // -6 as "-6.0dB". The captured pointers must outlive the parameter; every call here
            // passes string literals.
            return juce::String::formatted (format, value) + suffix;
        });
    }

    // The host shows whole degrees, so typed text is read back as degrees too.
    FloatAttributes degrees()
    {
        return FloatAttributes()
            .withStringFromValueFunction ([] (float radians, int)
            {
                // For example, pi/2 shows as 90 and -pi as -180.
                return juce::String (juce::roundToInt ((double) radians * 360.0 / (2.0 * juce::MathConstants<double>::pi)));
            })
            .withValueFromStringFunction ([] (const juce::String& text)
            {
                // Typed "90" becomes about 1.5708 radians.
                return juce::degreesToRadians (text.getFloatValue());
            });
    }

    juce::StringArray curveNames()
    {
        juce::StringArray names;

        // Looks keys 0 to size-1 up, so choice i is curve key i; tableAt throws if the keys are
        // not exactly those.
        for (int curve = 0; curve < (int) curveNameTable().size(); ++curve)
            names.add (tableAt (curveNameTable(), curve));

        return names;
    }

    juce::StringArray configNames (bool isOutput)
    {
        juce::StringArray names;

        // Names follow getConfigList's ascending id order, so choice i is the i-th id of that set.
        for (auto id : getConfigList (isOutput))
            names.add (getConfigName (id));

        return names;
    }

    template <typename Parameter, typename... Args>
    void add (Parameters& parameters, Args&&... args)
    {
        // Forwards the arguments unchanged to the parameter's constructor.
        parameters.push_back (std::make_unique<Parameter> (std::forward<Args> (args)...));
    }

    void addDistanceAttenuation (Parameters& parameters, const juce::String& startId, const juce::String& endId,
                                 const juce::String& curveId, const juce::String& namePrefix)
    {
        // Start ranges from 0 to the corner distance with a default of 1, end from 0 to 20 with
        // the default above, and the curve defaults to choice 0.
        add<UnautomatableParameter<Float>> (parameters, startId, namePrefix + " Attenuation Start",
                                            juce::NormalisableRange<float> (0.0f, cornerDistance), 1.0f, formatted ("%0.2f"));
        add<UnautomatableParameter<Float>> (parameters, endId, namePrefix + " Attenuation End",
                                            juce::NormalisableRange<float> (0.0f, 20.0f), defaultAttenuationEnd, formatted ("%0.2f"));
        add<UnautomatableParameter<Choice>> (parameters, curveId, namePrefix + " Attenuation Curve", curveNames(), 0);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout ApvtsManager::createParameterLayout()
{
    using namespace ParameterIds;
    using Range = juce::NormalisableRange<float>;

    Parameters parameters;

    // Shown with one decimal and no unit.
    add<Float> (parameters, WChannelGain(), "Density", Range (-3.0f, 0.0f), 0.0f,
                FloatAttributes().withStringFromValueFunction ([] (float value, int) { return juce::String (value, 1); }));
    add<Float> (parameters, MasterGain(), "Master Gain", Range (-20.0f, 12.0f), 0.0f, formatted ("%0.1f", "dB"));
    // Whole orders from 1 to 7, defaulting to the highest.
    add<juce::AudioParameterInt> (parameters, TranscodingOrder(), "Transcoding Ambisonic Order", 1, 7, 7);

    // X, Y and Z share one range, symmetric about 0.
    const Range position ((float) -sceneHalfSize, (float) sceneHalfSize);
    add<Float> (parameters, Panner3D_X(), "X", position, 0.0f, formatted ("%0.2f"));
    add<Float> (parameters, Panner3D_Y(), "Y", position, 0.0f, formatted ("%0.2f"));
    add<Float> (parameters, Panner3D_Z(), "Z", position, 0.0f, formatted ("%0.2f"));

    // Stored in radians from -pi to pi, shown and typed in degrees.
    add<Float> (parameters, Panner3D_YAW(), "Yaw", Range (-pi, pi), 0.0f, degrees());
    add<Float> (parameters, Panner3D_PITCH(), "Pitch", Range (-pi, pi), 0.0f, degrees());
    add<Float> (parameters, Panner3D_ROLL(), "Roll", Range (-pi, pi), 0.0f, degrees());

    add<Float> (parameters, Width(), "Width", Range (0.0f, 3.0f), 1.0f, formatted ("%0.1f"));
    add<Float> (parameters, Height(), "Height", Range (0.0f, 3.0f), 1.0f, formatted ("%0.1f"));
    add<Float> (parameters, Depth(), "Depth", Range (0.0f, 3.0f), 1.0f, formatted ("%0.1f"));

    // Every link starts off.
    add<juce::AudioParameterBool> (parameters, WidthHeightLink(), "Width Height Link", false);
    add<juce::AudioParameterBool> (parameters, HeightDepthLink(), "Height Depth Link", false);
    add<juce::AudioParameterBool> (parameters, DepthWidthLink(), "Depth Width Link", false);

    addDistanceAttenuation (parameters, DistanceGainAttStart(), DistanceGainAttEnd(), DistanceGainAttCurve(), "Gain");
    addDistanceAttenuation (parameters, DistanceEqGainAttStart(), DistanceEqGainAttEnd(), DistanceEqGainAttCurve(), "EQ");
    add<juce::AudioParameterBool> (parameters, DistanceAttLink(), "Distance Attenuation Link", false);

    // Defaults are looked up as choice indices of mono input and binaural, so they follow the list
    // order rather than a fixed index.
    add<UnautomatableParameter<Choice>> (parameters, InputChannelConfig(), "Input Channel Config",
                                         configNames (false), getConfigChoiceIndex (ChannelConfigIds::monoInput, false));
    add<UnautomatableParameter<Choice>> (parameters, OutputChannelConfig(), "Output Channel Config",
                                         configNames (true), getConfigChoiceIndex (ChannelConfigIds::binaural, true));

    // Hosts identify the group by this id: its spelling is part of every saved project.
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("Gropup", "Global", "|");

    // Moves each parameter into the group, leaving empty pointers in the list.
    for (auto& parameter : parameters)
        group->addChild (std::move (parameter));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The group becomes the layout's only top-level entry.
    layout.add (std::move (group));
    return layout;
}

} // namespace tessaline
