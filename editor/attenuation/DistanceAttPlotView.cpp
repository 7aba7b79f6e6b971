#include "editor/attenuation/DistanceAttPlotView.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"
#include "core/PositionMath.h"

#include <EditorData.h>

#include <cmath>

namespace tessaline
{

using namespace ParameterIds;

namespace
{
    constexpr float pixelsPerHalfUnit = 15.0f;   // 30 pixels of right-plus-up movement make one unit
    constexpr int handleSize = 12;
    constexpr int curveSegments = 128;

    const juce::Colour gainColour (210, 156, 156);
    const juce::Colour eqColour (52, 159, 183);

    juce::Image handleImage (bool isEq)
    {
        return isEq ? juce::ImageCache::getFromMemory (EditorData::AttenHandleBlue_png, EditorData::AttenHandleBlue_pngSize)
                    : juce::ImageCache::getFromMemory (EditorData::AttenHandlePink_png, EditorData::AttenHandlePink_pngSize);
    }
}

AttStartEndManipulator::AttStartEndManipulator (const juce::String& id, ApvtsManager& manager)
    : GenericMouseListener (id, manager, pixelsPerHalfUnit),
      isStart (id == DistanceGainAttStart() || id == DistanceEqGainAttStart())
{
}

// Relative to the press, so the distance follows the mouse whatever the plot's size.
void AttStartEndManipulator::mouseDrag (const juce::MouseEvent& e)
{
    if (! canEdit())
        return;

    // The link may have been switched on since the press.
    includeWrittenIds();
    const auto offset = e.getOffsetFromDragStart();
    applyValue (paramId, (float) (startValue + (float) (offset.x - offset.y) * 0.5 / sensitivity));
}

// Drags and wheel steps alike keep the start below the end.
void AttStartEndManipulator::applyValue (const juce::String& id, float value)
{
    if (isStart)
        apvtsManager->setAttenuationStart (id, value);
    else
        apvtsManager->setAttenuationEnd (id, value);
}

// With the link on, the other plot's distance moves too, inside the same gesture.
juce::StringArray AttStartEndManipulator::getWrittenIds()
{
    return apvtsManager->getWrittenAttenuationIds (paramId);
}

//==============================================================================
float DistanceAttPlotView::getMaxDistance()
{
    return (float) (sceneHalfSize * std::sqrt (3.0));
}

DistanceAttPlotView::DistanceAttPlotView (ApvtsManager& manager, bool eq)
    : apvtsManager (manager),
      isEq (eq),
      startId (isEq ? DistanceEqGainAttStart() : DistanceGainAttStart()),
      endId (isEq ? DistanceEqGainAttEnd() : DistanceGainAttEnd()),
      curveId (isEq ? DistanceEqGainAttCurve() : DistanceGainAttCurve()),
      plot (isEq ? eqColour : gainColour),
      startManipulator (startId, manager),
      endManipulator (endId, manager)
{
    for (auto* handle : { &startHandle, &endHandle })
    {
        handle->setImage (handleImage (isEq));
        handle->setSize (handleSize, handleSize);
    }

    // From back to front: the plot, the end handle, the start handle.
    addAndMakeVisible (plot, 0);
    addAndMakeVisible (startHandle, 1);
    addAndMakeVisible (endHandle, 1);
    startHandle.addMouseListener (&startManipulator, false);
    endHandle.addMouseListener (&endManipulator, false);

    for (const auto* id : { &startId, &endId, &curveId })
        apvtsManager.addParameterListener (*id, this);

    updatePlot();
    updateHandleVisibility();
}

DistanceAttPlotView::~DistanceAttPlotView()
{
    startHandle.removeMouseListener (&startManipulator);
    endHandle.removeMouseListener (&endManipulator);

    for (const auto* id : { &startId, &endId, &curveId })
        apvtsManager.removeParameterListener (*id, this);
}

void DistanceAttPlotView::resized()
{
    plot.setBounds (getLocalBounds());
    updateHandles();
}

// Host automation calls this on the audio thread: only a flag is raised there.
void DistanceAttPlotView::parameterChanged (const juce::String&, float)
{
    messageThreadUpdate.request();
}

void DistanceAttPlotView::update()
{
    updatePlot();
    updateHandles();
    updateHandleVisibility();
}

float DistanceAttPlotView::getAttenuationAt (float x)
{
    const juce::Vector3D<double> position { getMaxDistance() * x, 0.0, 0.0 };
    return isEq ? apvtsManager.getEqAttenuation (position) : apvtsManager.getGainAttenuation (position);
}

// Full gain at the top edge, full attenuation at the bottom.
void DistanceAttPlotView::updatePlot()
{
    juce::Path curve;
    curve.startNewSubPath (0.0f, 0.0f);

    for (int i = 0; i <= curveSegments; ++i)
    {
        const auto x = (float) i / (float) curveSegments;
        curve.lineTo (x, 1.0f - getAttenuationAt (x));
    }

    curve.lineTo (1.0f, 1.0f);

    auto fill = curve;
    fill.lineTo (0.0f, 1.0f);
    fill.closeSubPath();

    plot.curvePath = std::move (curve);
    plot.fillPath = std::move (fill);
    plot.repaint();
}

// An end beyond the plotted distances puts its handle on the right edge, on the curve.
void DistanceAttPlotView::updateHandles()
{
    const auto start = apvtsManager.getValue (startId) / getMaxDistance();
    const auto end = juce::jmin (apvtsManager.getValue (endId) / getMaxDistance(), 1.0f);

    startHandle.setCentreRelative (start, 0.0f);
    endHandle.setCentreRelative (end, 1.0f - getAttenuationAt (end));
}

void DistanceAttPlotView::updateHandleVisibility()
{
    const auto isOff = apvtsManager.getValueText (curveId) == tableAt (curveNameTable(), (int) AttenuationCurve::Off);
    startHandle.setVisible (! isOff);
    endHandle.setVisible (! isOff);
}

} // namespace tessaline
