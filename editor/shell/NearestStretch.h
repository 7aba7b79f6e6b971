#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessaline
{

/** Stretches an opaque picture, RGB or ARGB, over the top-left area of an ARGB one by the
    nearest pixel. The framework's transformed drawing of an image works out every pixel's
    place anew and took about 11 ms of each step of a live resize in the advanced size; a
    coarse picture needs no more than a copy of pixels along a table of columns. */
void stretchNearest (const juce::Image& source, juce::Image& destination, juce::Rectangle<int> area);

} // namespace tessaline
