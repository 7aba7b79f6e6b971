/*
 * Keeps one gain and one high-shelf coefficient set per source up to date from the source group's
 * positions. The constructor registers for the six distance-attenuation parameters and for change
 * messages from the source group and the audio state, and the destructor undoes each registration.
 * A change message runs update at once: it reads the positions under the lock, asks the two
 * attenuation objects for each source's values and publishes them into the slots. A change to a
 * watched parameter is not computed where it arrives but handed to messageThreadUpdate, which is
 * bound to this object.
 */
#include "core/DistanceAttenuationManager.h"

#include "core/ChannelConfigs.h"
#include "core/ParameterIds.h"
#include "core/ProcessorInterfaces.h"
#include "core/SceneUpdate.h"
#include "core/SourceGroupPositionManager.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace tessaline
{

namespace
{
    constexpr double shelfFrequency = 4000.0;
    constexpr double shelfQ = 1.0;
    // Floor for the EQ attenuation, so the shelf gain handed to makeHighShelf never reaches 0: an
    // attenuation of 0 becomes 0.001.
    constexpr double lowestShelfGain = 0.001;

    // A shelf is only computed where it lies well below Nyquist; before the first preparation
    // the rate is 0 and the filters stay flat.
    bool canHoldShelf (double sampleRate)
    {
        // At 44100 Hz the limit is 19845 Hz, so 4000 Hz qualifies; at 8000 Hz it is 3600 Hz and
        // the shelf stays flat; a rate of 0, NaN or infinity fails too.
        return std::isfinite (sampleRate) && shelfFrequency < 0.45 * sampleRate;
    }
}

DistanceAttenuationManager::DistanceAttenuationManager (SourceGroupPositionManager& sourceGroupToUse,
                                                        IProcessorStateProvider& parametersToUse,
                                                        IAudioStateProvider& audioStateToUse)
    : sourceGroup (sourceGroupToUse),
      parameters (parametersToUse),
      audioState (audioStateToUse),
      gainAttenuation (parametersToUse),
      eqAttenuation (parametersToUse),
      watchedIds { ParameterIds::DistanceGainAttStart(), ParameterIds::DistanceGainAttEnd(), ParameterIds::DistanceGainAttCurve(),
                   ParameterIds::DistanceEqGainAttStart(), ParameterIds::DistanceEqGainAttEnd(), ParameterIds::DistanceEqGainAttCurve() }
{
    // Room for maxSources positions up front, so that filling the list on each update need not
    // grow it for that many sources.
    positions.reserve (maxSources);
    startWatching (*this, parameters, watchedIds);
    sourceGroup.addChangeListener (this);
    audioState.addChangeListener (this);
}

DistanceAttenuationManager::~DistanceAttenuationManager()
{
    stopWatching (*this, parameters, watchedIds);
    sourceGroup.removeChangeListener (this);
    audioState.removeChangeListener (this);
    // Invalidates every weak reference to this object before its members are destroyed.
    masterReference.clear();
}

void DistanceAttenuationManager::update()
{
    sourceGroup.getPositionsLocked (positions);

    const auto channels = getNumChannels (parameters.getChannelConfig (false));
    // Uses the channel count of the current input configuration; slots at or beyond count keep
    // whatever they last held.
    const auto count = std::min ({ (int) positions.size(), channels, maxSources });

    for (int i = 0; i < count; ++i)
    {
        auto& slot = slots[(size_t) i];
        const auto& position = positions[(size_t) i];

        slot.gain.exchange (gainAttenuation.getAttenuation (position));

        const auto eq = (float) std::max (lowestShelfGain, (double) eqAttenuation.getAttenuation (position));
        slot.shelf.publish (makeShelf (eq));
    }
}

BiquadCoefficients DistanceAttenuationManager::makeShelf (float gain) const
{
    const auto sampleRate = audioState.getSampleRate();

    // Flat coefficients until a sample rate that can hold the shelf is known.
    if (! canHoldShelf (sampleRate))
        return flatBiquad;

    const auto shelf = juce::dsp::IIR::Coefficients<float>::makeHighShelf (sampleRate, (float) shelfFrequency, (float) shelfQ, gain);
    BiquadCoefficients coefficients;
    // Copies only as many raw coefficients as BiquadCoefficients holds.
    std::copy_n (shelf->getRawCoefficients(), coefficients.size(), coefficients.begin());
    return coefficients;
}

void DistanceAttenuationManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Either broadcaster means new positions or a new sample rate, and the rate changes every
    // shelf.
    if (source == &sourceGroup || source == &audioState)
        update();
}

void DistanceAttenuationManager::parameterChanged (const juce::String& id, float)
{
    // Ids outside watchedIds are ignored.
    if (watchedIds.contains (id))
        messageThreadUpdate.request();
}

} // namespace tessaline
