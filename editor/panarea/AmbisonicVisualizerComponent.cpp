/*
 * Shows the ambisonic picture at 65 percent of the component's size, centred, and keeps it turned
 * by the last yaw given. Resizing lays the picture out untransformed and then turns it again by
 * that stored yaw.
 */
#include "editor/panarea/AmbisonicVisualizerComponent.h"

#include <EditorData.h>

#include <cmath>

namespace tessaline
{

AmbisonicVisualizerComponent::AmbisonicVisualizerComponent()
{
    image.setBufferedToImage (true);
    image.setInterceptsMouseClicks (false, false);
    image.setImage (juce::ImageCache::getFromMemory (EditorData::LeftPanAreaAmbisonicImage_png,
                                                     EditorData::LeftPanAreaAmbisonicImage_pngSize));
    addAndMakeVisible (image);
}

// Placed untransformed: the framework's centring would undo the turn about the old centre.
void AmbisonicVisualizerComponent::resized()
{
    image.setTransform ({});
    image.setSize ((int) std::trunc (imageShare * getWidth()), (int) std::trunc (imageShare * getHeight()));
    image.setCentreRelative (0.5f, 0.5f);
    // Turns it again because the pivot the turn uses moved with the new bounds.
    turn (turnedBy);
}

void AmbisonicVisualizerComponent::turn (float yaw)
{
    turnedBy = yaw;
    // The pivot is the picture's centre in this component's coordinates, taken from its
    // untransformed bounds with integer halving: 195 wide at x 52 gives 149.
    image.setTransform (juce::AffineTransform::rotation (yaw, (float) (image.getX() + image.getWidth() / 2),
                                                              (float) (image.getY() + image.getHeight() / 2)));
}

} // namespace tessaline
