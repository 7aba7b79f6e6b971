/*
 * Owns the pan area's children and keeps them current. A parameter listener on the two
 * configuration parameters requests update(), which rebuilds only the side that changed, and a
 * timer at followHz moves the icons and turns the picture through followScene. The input is either
 * a source group dragged by the handle manipulator or, for an ambisonic configuration, a picture
 * turned by the yaw manipulator; the output is a speaker group, absent for ambisonic output.
 */
#include "editor/panarea/LeftPanAreaView.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"

namespace tessaline
{

using namespace ParameterIds;

namespace
{
    constexpr int followHz = 30;
}

LeftPanAreaView::LeftPanAreaView (ApvtsManager& manager)
    : apvtsManager (manager),
      handleManipulator (manager, *this),
      yawManipulator (manager, *this)
{
    // Only the configurations are listened to; the positions and the yaw are polled by the timer.
    apvtsManager.addParameterListener (InputChannelConfig(), this);
    apvtsManager.addParameterListener (OutputChannelConfig(), this);
    startTimerHz (followHz);
    rebuildSourceGroup();
    rebuildSpeakerGroup();
}

LeftPanAreaView::~LeftPanAreaView()
{
    apvtsManager.removeParameterListener (InputChannelConfig(), this);
    apvtsManager.removeParameterListener (OutputChannelConfig(), this);
    ambisonicVisualizer.reset();
    sourceGroup.reset();
    speakerGroup.reset();
}

// Host changes arrive on the host's threads: only a flag is raised there.
void LeftPanAreaView::parameterChanged (const juce::String&, float)
{
    messageThreadUpdate.request();
}

void LeftPanAreaView::update()
{
    // Each side is compared on its own, so a change to one leaves the other's icons untouched.
    if (apvtsManager.getChannelConfig (false) != shownInput)
        rebuildSourceGroup();

    if (apvtsManager.getChannelConfig (true) != shownOutput)
        rebuildSpeakerGroup();
}

// The icon or picture under a drag is about to go, and its release with it: the drag's
// gestures end here rather than never.
void LeftPanAreaView::rebuildSourceGroup()
{
    handleManipulator.endDrag();
    yawManipulator.endOpenGesture();
    sourceGroup.reset();
    ambisonicVisualizer.reset();

    // Stored before building, so update() compares against what was actually built.
    shownInput = apvtsManager.getChannelConfig (false);

    if (isAmbisonicConfig (shownInput))
    {
        ambisonicVisualizer = std::make_unique<AmbisonicVisualizerComponent>();
        fill (ambisonicVisualizer.get());
        ambisonicVisualizer->addMouseListener (&yawManipulator, false);
    }
    else
    {
        // The handle and the icons share one listener, so a drag on any of them moves the group.
        sourceGroup = std::make_unique<ChannelSourceGroupComponent> (handleManipulator);
        sourceGroup->buildSources (shownInput, handleManipulator);
        fill (sourceGroup.get());
    }

    // Places the new icons at once instead of at the next tick.
    followScene();
}

void LeftPanAreaView::rebuildSpeakerGroup()
{
    speakerGroup.reset();
    shownOutput = apvtsManager.getChannelConfig (true);

    // Ambisonic output shows no speakers: speakerGroup stays null, which resized() and
    // getSpeakerGroup allow.
    if (isAmbisonicConfig (shownOutput))
        return;

    speakerGroup = std::make_unique<SpeakerGroupComponent> (shownOutput);
    speakerGroup->buildSpeakers();
    addAndMakeVisible (*speakerGroup, 0);   // behind everything else
    speakerGroup->setBounds (getLocalBounds());
}

void LeftPanAreaView::fill (juce::Component* child)
{
    addAndMakeVisible (child);
    child->setBounds (getLocalBounds());
}

void LeftPanAreaView::resized()
{
    // Any of the three may be null; each present one fills the view before the positions are
    // mapped to the new size.
    for (auto* child : std::initializer_list<juce::Component*> { speakerGroup.get(), sourceGroup.get(), ambisonicVisualizer.get() })
        if (child != nullptr)
            child->setBounds (getLocalBounds());

    followScene();
}

void LeftPanAreaView::timerCallback()
{
    followScene();
}

void LeftPanAreaView::followScene()
{
    if (sourceGroup != nullptr)
    {
        apvtsManager.getPositionsLocked (sourcePositions);
        sourceGroup->place (sourcePositions, apvtsManager.getPosition());
    }

    // The yaw goes straight to turn(), whose rotation reads it as radians.
    if (ambisonicVisualizer != nullptr)
        ambisonicVisualizer->turn (apvtsManager.getValue (Panner3D_YAW()));
}

} // namespace tessaline
