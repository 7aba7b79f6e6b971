/*
 * Stands in for the processor's state provider with fixed answers: positions and angles read as
 * zero, attenuations as 1 and spherical, and default and normalised values as 0. Only the two
 * channel configurations and the six values listed in the constructor change, through
 * setChannelConfigs, setOutputConfig and set, and they are held in atomics so a test thread may
 * switch them while another thread reads. The value map is filled once in the constructor and
 * never grows, because set and getValue go through at, which throws for any id that was not listed
 * there.
 */
#pragma once

#include "core/ParameterIds.h"
#include "core/ParameterInterfaces.h"

#include <atomic>
#include <map>

namespace klvtest
{

/** A parameter manager reduced to what the engine reads: the two configurations, safe to
    switch from one thread while another reads, and a fixed set of values. */
class FakeStateProvider : public tessaline::IProcessorStateProvider
{
public:
    FakeStateProvider (tessaline::ChannelConfigId input, tessaline::ChannelConfigId output)
    {
        positions.reserve ((size_t) tessaline::maxSources);

        setChannelConfigs (input, output);

        for (const auto& id : { tessaline::ParameterIds::MasterGain(), tessaline::ParameterIds::WChannelGain(),
                                tessaline::ParameterIds::TranscodingOrder(), tessaline::ParameterIds::Panner3D_YAW(),
                                tessaline::ParameterIds::Panner3D_PITCH(), tessaline::ParameterIds::Panner3D_ROLL() })
            values[id] = 0.0f;

        // TranscodingOrder starts at 1 rather than 0, so getIntValue of it gives 1 until a test
        // sets another order.
        values[tessaline::ParameterIds::TranscodingOrder()] = 1.0f;
    }

    void setChannelConfigs (tessaline::ChannelConfigId input, tessaline::ChannelConfigId output)
    {
        inputConfig = input;
        outputConfig = output;
    }

    void setOutputConfig (tessaline::ChannelConfigId output)   { outputConfig = output; }
    void set (const juce::String& id, float value)             { values.at (id) = value; }

    float getValue (const juce::String& id) override           { return values.at (id).load(); }
    // Rounds the stored float to the nearest integer: a value of 2.6 reads as 3 and 0.4 as 0.
    int getIntValue (const juce::String& id) override           { return juce::roundToInt (getValue (id)); }
    float getNormalisedValue (const juce::String&) override     { return 0.0f; }
    float getDefaultValue (const juce::String&) override        { return 0.0f; }
    // Any non-zero value counts as true, negative ones included: -1.0 reads as true.
    bool getBoolValue (const juce::String& id) override         { return getValue (id) != 0.0f; }
    void addParameterListener (const juce::String&, juce::AudioProcessorValueTreeState::Listener*) override {}
    void removeParameterListener (const juce::String&, juce::AudioProcessorValueTreeState::Listener*) override {}

    /** The chosen configuration's name, as the choice parameters show it. */
    juce::String getValueText (const juce::String& id) override
    {
        // For the two configuration ids the name comes from the current atomic configuration;
        // those ids have no entry in the value map, so they must be caught here before the
        // fall-through to getValue, which would throw for them.
        if (id == tessaline::ParameterIds::InputChannelConfig())
            return tessaline::getConfigName (inputConfig);

        if (id == tessaline::ParameterIds::OutputChannelConfig())
            return tessaline::getConfigName (outputConfig);

        return juce::String (getValue (id));
    }

    // Each call loads the atomic afresh, so a reader sees the latest switch made by
    // setChannelConfigs or setOutputConfig.
    tessaline::ChannelConfigId getChannelConfig (bool isOutput) override { return isOutput ? outputConfig.load() : inputConfig.load(); }

    juce::Vector3D<double> getPosition() override               { return {}; }
    float getX() override                                       { return 0.0f; }
    float getY() override                                       { return 0.0f; }
    float getZ() override                                       { return 0.0f; }
    float getAzimuth() override                                 { return 0.0f; }
    float getElevation() override                               { return 0.0f; }
    float getRadius() override                                  { return 0.0f; }
    juce::String getAzimuthText() override                      { return {}; }
    juce::String getElevationText() override                    { return {}; }
    juce::String getRadiusText() override                       { return {}; }
    /** Test thread only: the list the audio-side reader copies. */
    void setPositions (const tessaline::PositionList& next)    { positions = next; }
    // Gives tests writable access to the same slots that getAttenuationSlots hands to the engine.
    tessaline::AttenuationSlot& slot (int index)               { return attenuationSlots[(size_t) index]; }

    // The lock-free and locked readers behave the same here: both copy the whole positions list by
    // assignment.
    void getPositionsLockFree (tessaline::PositionList& out) override { out = positions; }
    void getPositionsLocked (tessaline::PositionList& out) override   { out = positions; }
    const tessaline::AttenuationSlots& getAttenuationSlots() override { return attenuationSlots; }
    float getGainAttenuation (const juce::Vector3D<double>&) override { return 1.0f; }
    float getEqAttenuation (const juce::Vector3D<double>&) override   { return 1.0f; }
    tessaline::AttenuationShape getGainAttenuationShape() override    { return tessaline::AttenuationShape::Spherical; }
    tessaline::AttenuationShape getEqAttenuationShape() override      { return tessaline::AttenuationShape::Spherical; }

private:
    // The -1 start values are never seen, since the constructor sets both configurations before
    // any read.
    std::atomic<tessaline::ChannelConfigId> inputConfig { -1 }, outputConfig { -1 };
    // std::map keeps each atomic<float> in place, which it needs because an atomic can be neither
    // copied nor moved.
    std::map<juce::String, std::atomic<float>> values;
    tessaline::AttenuationSlots attenuationSlots;
    tessaline::PositionList positions;
};

} // namespace klvtest
