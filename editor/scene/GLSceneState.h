#pragma once

#include "core/ChannelConfigs.h"

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace tessaline
{

/** The rotation parameters in radians, as the audio applies them to an ambisonic scene. */
struct RotationAngles
{
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
};

/** What the 3-D view's renderer draws from, shared between the message thread and the
    render thread under the view's mutex and copied whole at the start of each frame.
    Positions are in view coordinates unless noted. */
struct GLSceneState
{
    juce::Vector3D<double> groupPosition;
    ChannelConfigId outputConfig = ChannelConfigIds::cube;
    ChannelConfigId inputConfig = ChannelConfigIds::monoInput;
    std::vector<juce::Vector3D<double>> sourcePositions;
    std::vector<juce::Vector3D<double>> speakerPositions; // unit directions, scene coordinates
    std::vector<SpeakerId> inputSpeakerKinds;
    RotationAngles rotation;                                // ambisonic input only
    float width = 0.0f, height = 0.0f;                     // pixels
    juce::Point<float> mousePosition;                      // last press or drag, from the top left

    bool pickRequested = false;
    int pickedIndex = -1;                                  // -1 nothing, 100 the group handle, else a source
    bool dragActive = false;
    float pickDepth = 1.0f;                                // window depth under the press
    juce::uint32 pickSequence = 0;                         // which press a pick answers

    juce::Image background;                                // replaced under the mutex, drawn from the frame's copy
};

} // namespace tessaline
