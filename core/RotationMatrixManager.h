/*
 * Declares the holder of the group's 3x3 rotation matrix, which listens to the yaw, pitch and roll
 * parameters and broadcasts each rebuild.
 */
#pragma once

#include "core/SceneUpdate.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace tessaline
{

struct IParameterValueProvider;

/** Keeps the 3x3 rotation matrix of the group from yaw, pitch and roll. */
class RotationMatrixManager : public juce::AudioProcessorValueTreeState::Listener,
                              public juce::ChangeBroadcaster
{
public:
    explicit RotationMatrixManager (IParameterValueProvider& parameters);
    ~RotationMatrixManager() override;

    void update();
    // Rebuilds from angles in radians and broadcasts, without reading the parameters.
    void computeMatrix (float yaw, float pitch, float roll);
    void parameterChanged (const juce::String& id, float) override;

    /** Message thread only. */
    const juce::dsp::Matrix<double>& getMatrix() const { return matrix; }

private:
    juce::dsp::Matrix<double> matrix { 3, 3 };
    IParameterValueProvider& parameters;
    const juce::StringArray watchedIds;
    // Initialised last, after the parameters and watchedIds that an update relies on.
    MessageThreadUpdate<RotationMatrixManager> messageThreadUpdate { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (RotationMatrixManager)
};

} // namespace tessaline
