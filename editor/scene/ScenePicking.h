#pragma once

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace tessaline::ScenePicking
{

/** The picked index of the group handle. */
constexpr int handleIndex = 100;

/** The normalised "Panner3D_X" and "Panner3D_Z" (in x and z) that put the picked source, or
    the group centre for the handle, under the mouse. The view is width x height pixels, the
    mouse measured from its top left; depth is the window depth of the picked sprite. */
juce::Vector3D<double> screenToPlane (float width, float height, juce::Point<float> mouse, float depth, int pickedIndex,
                                      const std::vector<juce::Vector3D<double>>& sources,
                                      const juce::Vector3D<double>& group);

/** The index a colour of the pick pass names: -1 for nothing, the handle, or a source. */
int decodePickedIndex (juce::uint8 red, juce::uint8 green);

/** The pixel of a buffer of bufferSize, rows counted from the bottom, under a mouse
    position of a view of that height (points, top left origin) drawn at that scale. */
juce::Point<int> getPickPixel (juce::Point<float> mouse, float viewHeight, float scale, juce::Point<int> bufferSize);

} // namespace tessaline::ScenePicking
