#pragma once

#include "core/SceneUpdate.h"
#include "editor/panarea/AmbisonicVisualizerComponent.h"
#include "editor/panarea/ChannelSourceGroupComponent.h"
#include "editor/panarea/HandlePositionManipulator.h"
#include "editor/panarea/SpeakerGroupComponent.h"
#include "editor/panarea/YawManipulator.h"
#include "trellis/View.h"

#include <memory>

namespace tessaline
{

class ApvtsManager;

/** The 2-D pan area: the scene seen from above, front at the top. It shows the output
    speakers, and the input channels around the group handle (or, for an ambisonic input,
    a picture turned by the yaw); a drag on the handle or on any channel moves the group,
    a drag on the picture turns the yaw. It follows the scene 30 times a second and builds
    its icons again when a configuration changes, also when the host changes it. */
class LeftPanAreaView : public trellis::View,
                        private juce::Timer,
                        private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit LeftPanAreaView (ApvtsManager& manager);
    ~LeftPanAreaView() override;

    void resized() override;

    /** Builds again what shows a configuration that is no longer current; on the message thread. */
    void update();

    /** Moves the icons and the handle to the scene's positions and turns the picture. */
    void followScene();

    SpeakerGroupComponent* getSpeakerGroup() const                 { return speakerGroup.get(); }
    ChannelSourceGroupComponent* getSourceGroup() const            { return sourceGroup.get(); }
    AmbisonicVisualizerComponent* getAmbisonicVisualizer() const   { return ambisonicVisualizer.get(); }

private:
    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void rebuildSourceGroup();
    void rebuildSpeakerGroup();
    void fill (juce::Component* child);

    ApvtsManager& apvtsManager;

    // Declared before the groups: the icons hold them as mouse listeners.
    HandlePositionManipulator handleManipulator;
    YawManipulator yawManipulator;

    std::unique_ptr<SpeakerGroupComponent> speakerGroup;
    std::unique_ptr<ChannelSourceGroupComponent> sourceGroup;
    std::unique_ptr<AmbisonicVisualizerComponent> ambisonicVisualizer;
    ChannelConfigId shownInput = -1, shownOutput = -1;
    PositionList sourcePositions;

    MessageThreadUpdate<LeftPanAreaView> messageThreadUpdate { *this };

    JUCE_DECLARE_NON_COPYABLE (LeftPanAreaView)
};

} // namespace tessaline
