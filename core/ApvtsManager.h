/*
 * Declares the single object the rest of the code uses to reach the plugin's parameters and scene
 * state. It owns the framework's tree state and four managers, and implements many provider and
 * controller interfaces, so each caller sees only the narrow slice it needs. Getters read
 * parameters or the managers' state. Setters clamp, link and convert values before notifying the
 * host.
 */
#pragma once

#include "core/ParameterInterfaces.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tessaline
{

class RotationMatrixManager;
class SourceGroupPositionManager;
template <typename T> class SphericalPositionManager;
class DistanceAttenuationManager;
struct IPreferredChannelConfigProvider;
struct IAudioStateProvider;

/** The one way to the parameters and the scene model: owns the parameter tree state and the
    four scene managers, and ties related parameters together. */
class ApvtsManager : public IProcessorStateController
{
public:
    // The preferred-configuration provider is not used by the constructor. The audio state
    // provider must not be null, because the distance manager is given a reference to it.
    ApvtsManager (juce::AudioProcessor& processor,
                  IPreferredChannelConfigProvider* preferredConfigProvider,
                  IAudioStateProvider* audioStateProvider);
    ~ApvtsManager() override;

    // Static so that it can be called while the tree state is being built, before any member
    // exists.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Null when the id names no parameter. */
    juce::RangedAudioParameter* getParameter (const juce::String& id) const;

    /** The framework's tree state, for saving and restoring. */
    juce::AudioProcessorValueTreeState& getParameterState()  { return state; }

    // IParameterValueProvider
    float getValue (const juce::String& id) override;
    // Every getter in this group returns 0, false or empty text for an id that names no parameter.
    int getIntValue (const juce::String& id) override;
    float getNormalisedValue (const juce::String& id) override;
    juce::String getValueText (const juce::String& id) override;
    float getDefaultValue (const juce::String& id) override;
    bool getBoolValue (const juce::String& id) override;
    void addParameterListener (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener) override;
    void removeParameterListener (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener) override;

    // IProcessorStateProvider
    const AttenuationSlots& getAttenuationSlots() override;
    float getGainAttenuation (const juce::Vector3D<double>& position) override;
    float getEqAttenuation (const juce::Vector3D<double>& position) override;
    AttenuationShape getGainAttenuationShape() override;
    AttenuationShape getEqAttenuationShape() override;

    // IProcessorStateController
    void setValue (const juce::String& id, float value) override;
    void setIntValue (const juce::String& id, int value) override;
    void setAttenuationStart (const juce::String& id, float value) override;
    void setAttenuationEnd (const juce::String& id, float value) override;
    void setAttenuationCurve (const juce::String& id, AttenuationCurve curve) override;
    // Returns the ids a single attenuation edit writes: just the given id, or its gain and EQ pair
    // when the link is on.
    juce::StringArray getWrittenAttenuationIds (const juce::String& id) override;
    // Number of scale links switched on, from 0 to 3; two or more tie all three axes.
    int getNumScaleLinks() override;
    void setScale (const juce::String& id, float normalisedValue) override;

    // ICartesianPositionProvider
    juce::Vector3D<double> getPosition() override;
    float getX() override;
    float getY() override;
    float getZ() override;

    // ICurrentChannelConfigProvider
    ChannelConfigId getChannelConfig (bool isOutput) override;

    // ISphericalPositionProvider
    float getAzimuth() override;
    float getElevation() override;
    float getRadius() override;
    juce::String getAzimuthText() override;
    juce::String getElevationText() override;
    juce::String getRadiusText() override;

    // ISourceGroupPositionListProvider
    void getPositionsLockFree (PositionList& out) override;
    void getPositionsLocked (PositionList& out) override;

    // IParameterValueController
    void beginChangeGesture (const juce::String& id) override;
    void endChangeGesture (const juce::String& id) override;
    // Expects a normalised value; non-finite values are ignored, others clamped to 0..1.
    void setValueNotifyingHost (const juce::String& id, float normalisedValue) override;
    void setBoolValue (const juce::String& id, bool value) override;

    // ICartesianPositionController
    void setPosition (const juce::Vector3D<double>& position) override;

    // IChannelConfigController
    void beginChannelConfigGesture (bool isOutput) override;
    void endChannelConfigGesture (bool isOutput) override;
    void setChannelConfig (bool isOutput, ChannelConfigId id) override;

    // ISphericalPositionController
    void setAzimuth (float radians) override;
    void setElevation (float radians) override;
    void setRadius (float radius) override;

private:
    // Null when the id is unknown or the parameter is not of this type.
    template <typename Parameter> Parameter* getParameterAs (const juce::String& id) const;
    // Applies readParameter to the parameter or returns fallback when there is none.
    template <typename Read, typename Result> Result read (const juce::String& id, Read&& readParameter, Result fallback) const;
    // Writes X, Y and Z from the spherical manager's current radius, azimuth and elevation.
    void setSphericalPosition();

    template <typename Write>
    void writeAttenuation (const juce::String& id, Write&& write);

    // Declared first so that it is destroyed last, after every manager has detached from it.
    juce::AudioProcessorValueTreeState state;

    // Created in this order and released in the reverse one.
    std::unique_ptr<RotationMatrixManager> rotationManager;
    // The source group manager depends on the rotation manager, and the distance manager depends
    // on the source group manager.
    std::unique_ptr<SourceGroupPositionManager> sourceGroupManager;
    // Holds the azimuth, elevation, radius and flipped state between spherical edits.
    std::unique_ptr<SphericalPositionManager<double>> sphericalManager;
    std::unique_ptr<DistanceAttenuationManager> distanceManager;

    // Copying is blocked because the managers hold references to this object and to its tree
    // state.
    JUCE_DECLARE_NON_COPYABLE (ApvtsManager)
};

} // namespace tessaline
