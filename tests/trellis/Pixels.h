#pragma once

#include <juce_graphics/juce_graphics.h>

namespace klvtest
{

/** The first pixel of the highest alpha, scanning rows from the top. */
inline juce::Colour mostOpaquePixel (const juce::Image& image)
{
    juce::Colour best;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                best = c;

    return best;
}

} // namespace klvtest
