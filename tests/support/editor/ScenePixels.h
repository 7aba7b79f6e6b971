#pragma once

#include "EditorData.h"
#include "editor/scene/AtlasCells.h"
#include "editor/scene/SceneProjection.h"

namespace klvtest
{

/** Where a point of the 3-D view's space appears in a view of that size, from its top left:
    the camera's projection on a viewport of width x width from the bottom left. */
inline juce::Point<float> windowPositionOf (const juce::Vector3D<double>& p, float width, float height)
{
    const auto inViewport = tessaline::SceneProjection::toViewport (p);
    return { (float) (inViewport.x * width), (float) (height - width + inViewport.y * width) };
}

/** The window's pixel that shows a point of the 3-D view's space, for the view at that place. */
inline juce::Point<int> windowPixelOf (const juce::Vector3D<double>& p, juce::Rectangle<int> view)
{
    return view.getPosition() + windowPositionOf (p, (float) view.getWidth(), (float) view.getHeight()).toInt();
}

/** A pixel of the middle row of a cell of the sources' atlas, from the cell's left: 32 is
    its middle; 5 is the group handle's ring. */
inline juce::Colour sourceAtlasColour (tessaline::AtlasCell cell, int xInCell)
{
    const auto atlas = juce::ImageCache::getFromMemory (EditorData::PackedChannelSources_png, EditorData::PackedChannelSources_pngSize);
    return atlas.getPixelAt (64 * cell.column + xInCell, 448 - 64 * cell.row + 32);
}

} // namespace klvtest
