/*
 * Splits the processor's state into small reader and writer interfaces for parameters, Cartesian
 * and spherical position, channel configuration and the source positions. IProcessorStateProvider
 * gathers every reader and adds queries for distance attenuation. IProcessorStateController
 * extends it with every writer, so code given a controller can read as well. Values cross these
 * interfaces by parameter id string, the ids that ParameterIds provides.
 */
#pragma once

#include "core/AttenuationTypes.h"
#include "core/ChannelConfigs.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline
{

/** Reads parameters by id: real values in the parameter's unit unless named normalised. */
struct IParameterValueProvider
{
    virtual ~IParameterValueProvider() = default;
    virtual float getValue (const juce::String& id) = 0;
    virtual int getIntValue (const juce::String& id) = 0;
    virtual float getNormalisedValue (const juce::String& id) = 0;
    virtual juce::String getValueText (const juce::String& id) = 0;
    virtual float getDefaultValue (const juce::String& id) = 0;
    virtual bool getBoolValue (const juce::String& id) = 0;
    // Each registration needs a matching removal before the listener goes;
    // DistanceAttenuationManager registers in its constructor and removes the same ids in its
    // destructor.
    virtual void addParameterListener (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener) = 0;
    virtual void removeParameterListener (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener) = 0;
};

struct ICartesianPositionProvider
{
    virtual ~ICartesianPositionProvider() = default;
    // The same position as a double vector; getX, getY and getZ give its parts as floats.
    virtual juce::Vector3D<double> getPosition() = 0;
    virtual float getX() = 0;
    virtual float getY() = 0;
    virtual float getZ() = 0;
};

struct ICurrentChannelConfigProvider
{
    virtual ~ICurrentChannelConfigProvider() = default;
    // false selects the input configuration and true the output one; DistanceAttenuationManager
    // sizes its slots from the input side.
    virtual ChannelConfigId getChannelConfig (bool isOutput) = 0;
};

struct ISphericalPositionProvider
{
    virtual ~ISphericalPositionProvider() = default;
    virtual float getAzimuth() = 0;
    virtual float getElevation() = 0;
    virtual float getRadius() = 0;
    virtual juce::String getAzimuthText() = 0;
    virtual juce::String getElevationText() = 0;
    virtual juce::String getRadiusText() = 0;
};

struct ISourceGroupPositionListProvider
{
    virtual ~ISourceGroupPositionListProvider() = default;
    /** The audio thread's reader: never blocks. */
    virtual void getPositionsLockFree (PositionList& out) = 0;
    /** Every other thread's reader. */
    virtual void getPositionsLocked (PositionList& out) = 0;
};

struct IParameterValueController
{
    virtual ~IParameterValueController() = default;
    // Gestures bracket a host-visible edit: begin before the first setValueNotifyingHost of a
    // drag, end after the last.
    virtual void beginChangeGesture (const juce::String& id) = 0;
    virtual void endChangeGesture (const juce::String& id) = 0;
    // Takes a normalised value, unlike setValue below, which takes one in the parameter's unit.
    virtual void setValueNotifyingHost (const juce::String& id, float normalisedValue) = 0;
    virtual void setBoolValue (const juce::String& id, bool value) = 0;
};

struct ICartesianPositionController
{
    virtual ~ICartesianPositionController() = default;
    virtual void setPosition (const juce::Vector3D<double>& position) = 0;
};

struct IChannelConfigController
{
    virtual ~IChannelConfigController() = default;
    virtual void beginChannelConfigGesture (bool isOutput) = 0;
    virtual void endChannelConfigGesture (bool isOutput) = 0;
    // Takes a configuration id, not the index of its choice; getConfigChoiceIndex maps an id to
    // that index.
    virtual void setChannelConfig (bool isOutput, ChannelConfigId id) = 0;
};

struct ISphericalPositionController
{
    virtual ~ISphericalPositionController() = default;
    virtual void setAzimuth (float radians) = 0;
    virtual void setElevation (float radians) = 0;
    virtual void setRadius (float radius) = 0;
};

/** What the processors and views read. */
struct IProcessorStateProvider : public IParameterValueProvider,
                                 public ICartesianPositionProvider,
                                 public ICurrentChannelConfigProvider,
                                 public ISphericalPositionProvider,
                                 public ISourceGroupPositionListProvider
{
    // Per-source gain and shelf coefficients, of the type DistanceAttenuationManager::getSlots
    // returns.
    virtual const AttenuationSlots& getAttenuationSlots() = 0;
    // Attenuation for any position, not only a source's, for example to draw the curve.
    virtual float getGainAttenuation (const juce::Vector3D<double>& position) = 0;
    virtual float getEqAttenuation (const juce::Vector3D<double>& position) = 0;
    // The shapes of the two attenuations, for readers that draw or describe them.
    virtual AttenuationShape getGainAttenuationShape() = 0;
    virtual AttenuationShape getEqAttenuationShape() = 0;
};

/** What the views write. */
struct IProcessorStateController : public IProcessorStateProvider,
                                   public IParameterValueController,
                                   public ICartesianPositionController,
                                   public IChannelConfigController,
                                   public ISphericalPositionController
{
    virtual void setValue (const juce::String& id, float value) = 0;
    virtual void setIntValue (const juce::String& id, int value) = 0;
    // Each takes the id of the attenuation parameter it edits; getWrittenAttenuationIds tells
    // which others the edit also writes.
    virtual void setAttenuationStart (const juce::String& id, float value) = 0;
    virtual void setAttenuationEnd (const juce::String& id, float value) = 0;
    virtual void setAttenuationCurve (const juce::String& id, AttenuationCurve curve) = 0;
    /** The attenuation parameters that an edit of the one named writes. */
    virtual juce::StringArray getWrittenAttenuationIds (const juce::String& id) = 0;
    // How many of the three scale links are on.
    virtual int getNumScaleLinks() = 0;
    // Unlike setValue, takes a normalised value.
    virtual void setScale (const juce::String& id, float normalisedValue) = 0;
};

} // namespace tessaline
