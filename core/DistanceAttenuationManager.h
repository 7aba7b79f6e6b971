/*
 * Declares the manager that turns source positions into per-source attenuation. It is both a
 * change listener, for the source group and the audio state, and a parameter listener, and it
 * exposes the published slots and the two attenuation objects to readers.
 */
#pragma once

#include "core/AttenuationTypes.h"
#include "core/ParameterInterfaces.h"
#include "core/SceneUpdate.h"
#include "core/SpatialAttenuation.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline
{

class SourceGroupPositionManager;
struct IAudioStateProvider;

/** Turns the source positions into one gain and one high shelf per source. */
class DistanceAttenuationManager : public juce::ChangeListener,
                                   public juce::AudioProcessorValueTreeState::Listener
{
public:
    DistanceAttenuationManager (SourceGroupPositionManager& sourceGroup,
                                IProcessorStateProvider& parameters,
                                IAudioStateProvider& audioState);
    ~DistanceAttenuationManager() override;

    void update();
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterChanged (const juce::String& id, float) override;

    const AttenuationSlots& getSlots() const   { return slots; }
    SpatialAttenuation<float>& getGainAttenuation()   { return gainAttenuation; }
    SpatialAttenuation<float>& getEqAttenuation()     { return eqAttenuation; }

private:
    BiquadCoefficients makeShelf (float gain) const;

    // Scratch list refilled from the source group on each update.
    PositionList positions;
    // Written by update, at most maxSources of them; read through getSlots.
    AttenuationSlots slots;
    SourceGroupPositionManager& sourceGroup;
    IProcessorStateProvider& parameters;
    IAudioStateProvider& audioState;
    SpatialGainAttenuation gainAttenuation;
    SpatialEqGainAttenuation eqAttenuation;
    // Registered in the constructor and removed in the destructor; being const, both see the same
    // six ids.
    const juce::StringArray watchedIds;
    // Takes the requests that parameterChanged makes for watched ids.
    MessageThreadUpdate<DistanceAttenuationManager> messageThreadUpdate { *this };

    // Supplies the masterReference that the destructor clears.
    JUCE_DECLARE_WEAK_REFERENCEABLE (DistanceAttenuationManager)
};

} // namespace tessaline
