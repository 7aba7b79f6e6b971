/*
 * Shows the transcoding order as one of seven gauge pictures, turned about the component's centre,
 * and sets the order by dragging. The manipulator listens to the picture and writes whole orders
 * computed from the drag offset. Parameter changes only request a message-thread update, and
 * update() then swaps in the picture for the current order. Both resized() and moved() reapply the
 * turn, because its pivot depends on position as well as size.
 */
#include "editor/values/TranscodingQualitySlider.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"

#include <EditorData.h>

#include <cmath>

namespace tessaline
{

namespace
{
    // Pixels of drag per order step, halved again by the drag formula.
    constexpr float pixelsPerStep = 15.0f;
    constexpr float turn = -0.6981317f;   // -40 degrees: counter-clockwise on screen
    // The picture's unturned size, set once in the constructor.
    constexpr int imageWidth = 180, imageHeight = 27;

    juce::Image orderImage (int order)
    {
        const struct { const char* data; int size; } gauges[] = {
            { EditorData::Transcode1_png, EditorData::Transcode1_pngSize },
            { EditorData::Transcode2_png, EditorData::Transcode2_pngSize },
            { EditorData::Transcode3_png, EditorData::Transcode3_pngSize },
            { EditorData::Transcode4_png, EditorData::Transcode4_pngSize },
            { EditorData::Transcode5_png, EditorData::Transcode5_pngSize },
            { EditorData::Transcode6_png, EditorData::Transcode6_pngSize },
            { EditorData::Transcode7_png, EditorData::Transcode7_pngSize },
        };

        // Orders outside 1..7 give an empty image, and the picture shows nothing.
        if (order < 1 || order > (int) std::size (gauges))
            return {};

        // ImageCache keeps the decoded images, so returning to an order does not decode its
        // picture again.
        return juce::ImageCache::getFromMemory (gauges[order - 1].data, gauges[order - 1].size);
    }
}

TranscodingQualityManipulator::TranscodingQualityManipulator (ApvtsManager& manager)
    : GenericMouseListener (ParameterIds::TranscodingOrder(), manager, pixelsPerStep)
{
}

// The offset is in the strip's own turned coordinates: along the strip is along its x.
void TranscodingQualityManipulator::mouseDrag (const juce::MouseEvent& e)
{
    if (! canEdit())
        return;

    const auto offset = e.getOffsetFromDragStart();
    // Starting from the value noted at the press, dragging 20 pixels right and 10 up gives offset
    // (20, -10). That is (20 + 10) * 0.5 / 15 = 1, so order 3 becomes floor(4) = 4. Right and up
    // raise the order, left and down lower it.
    const auto order = std::floor (startValue + (offset.x - offset.y) * 0.5 / sensitivity);
    apvtsManager->setIntValue (paramId, (int) order);
}

//==============================================================================
TranscodingQualitySlider::TranscodingQualitySlider (ApvtsManager& manager)
    : apvtsManager (&manager), manipulator (manager)
{
    // The picture starts at the current value, before any notification arrives.
    image.setImage (orderImage ((int) manager.getValue (ParameterIds::TranscodingOrder())));
    image.setSize (imageWidth, imageHeight);
    image.setBufferedToImage (true);
    // Passing false means only events on the picture itself reach the manipulator.
    image.addMouseListener (&manipulator, false);
    addAndMakeVisible (image);
    manager.addParameterListener (ParameterIds::TranscodingOrder(), this);
}

TranscodingQualitySlider::~TranscodingQualitySlider()
{
    // The parameter listener is removed first, so no update is requested while the slider is being
    // torn down.
    apvtsManager->removeParameterListener (ParameterIds::TranscodingOrder(), this);
    image.removeMouseListener (&manipulator);
}

// Host automation calls this on the audio thread: only a flag is raised there.
void TranscodingQualitySlider::parameterChanged (const juce::String& parameterID, float)
{
    // Any other id is ignored.
    if (parameterID == ParameterIds::TranscodingOrder())
        messageThreadUpdate.request();
}

void TranscodingQualitySlider::update()
{
    image.setImage (orderImage (apvtsManager->getIntValue (ParameterIds::TranscodingOrder())));
}

void TranscodingQualitySlider::resized()
{
    turnAboutCentre();
    // The picture fills the unturned bounds; the turn is applied to the slider as a whole through
    // its transform.
    image.setBounds (getLocalBounds());
    View::resized();
}

// The pivot is the centre in the parent's coordinates, so a move needs a new turn too.
void TranscodingQualitySlider::moved()
{
    turnAboutCentre();
}

void TranscodingQualitySlider::turnAboutCentre()
{
    // The pivot is in the parent's coordinates, since setTransform applies there. At (100, 50)
    // with size 180 x 27, the pivot is (190, 63.5).
    setTransform (juce::AffineTransform::rotation (turn, (float) getX() + (float) getWidth() * 0.5f,
                                                   (float) getY() + (float) getHeight() * 0.5f));
}

} // namespace tessaline
