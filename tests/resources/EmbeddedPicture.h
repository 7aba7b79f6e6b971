#pragma once

#include "EditorData.h"

#include <juce_graphics/juce_graphics.h>

namespace klvtest
{

/** The embedded PNG of that resource name, decoded; a null image when there is none. */
inline juce::Image embeddedPicture (const juce::String& resourceName)
{
    int size = 0;
    const auto* data = EditorData::getNamedResource (resourceName.toRawUTF8(), size);
    return data == nullptr ? juce::Image() : juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

/** The number of pixels in the area with any opacity at all. */
inline int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    auto count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += pixels.getPixelColour (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}

} // namespace klvtest
