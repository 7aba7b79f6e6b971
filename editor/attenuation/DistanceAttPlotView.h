#pragma once

#include "core/SceneUpdate.h"
#include "editor/attenuation/DistanceAttPlotComponent.h"
#include "editor/input/GenericMouseListener.h"
#include "trellis/View.h"

namespace tessaline
{

class ApvtsManager;

/** A handle of the plot: a dot at the start or the end distance. */
class AttenuationHandleImageComponent : public juce::ImageComponent {};

/** Moves a start or end distance: a drag by the pixels right and up from the press, a
    wheel step as the base does; both keep the start below the end and follow the link. */
class AttStartEndManipulator : public GenericMouseListener
{
public:
    AttStartEndManipulator (const juce::String& paramId, ApvtsManager& manager);

    void mouseDrag (const juce::MouseEvent& e) override;
    void applyValue (const juce::String& id, float value) override;
    juce::StringArray getWrittenIds() override;

private:
    const bool isStart;
};

/** The gain or EQ attenuation over the distance from the scene centre to its farthest
    corner, with a handle at the start and one at the end distance to drag. Follows its
    three parameters, also when the host automates them. */
class DistanceAttPlotView : public trellis::View,
                            private juce::AudioProcessorValueTreeState::Listener
{
public:
    DistanceAttPlotView (ApvtsManager& manager, bool isEq);
    ~DistanceAttPlotView() override;

    void resized() override;

    /** Draws the curve and places the handles for the current parameters; on the message thread. */
    void update();

    const DistanceAttPlotComponent& getPlot() const  { return plot; }
    juce::Component& getStartHandle()  { return startHandle; }
    juce::Component& getEndHandle()    { return endHandle; }

    /** The farthest a source can be from the centre, a corner of the scene cube: the
        distance at the right edge. */
    static float getMaxDistance();

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    float getAttenuationAt (float x);
    void updatePlot();
    void updateHandles();
    void updateHandleVisibility();

    ApvtsManager& apvtsManager;
    const bool isEq;
    const juce::String startId, endId, curveId;
    DistanceAttPlotComponent plot;
    AttenuationHandleImageComponent startHandle, endHandle;
    AttStartEndManipulator startManipulator, endManipulator;
    MessageThreadUpdate<DistanceAttPlotView> messageThreadUpdate { *this };

    JUCE_DECLARE_NON_COPYABLE (DistanceAttPlotView)
};

} // namespace tessaline
