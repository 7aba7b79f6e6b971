#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessaline
{

/** Stretches an opaque picture, RGB or ARGB, to a size by the nearest pixel, and writes the
    given rows of the result into the top rows of an ARGB picture, which must be as wide and
    have room for them. The framework's transformed drawing of an image works out every
    pixel's place anew and took about 11 ms of each step of a live resize in the advanced
    size; a coarse picture needs no more than a copy of pixels along a table of columns. */
void stretchNearest (const juce::Image& source, juce::Point<int> size, juce::Range<int> rows, juce::Image& destination);

} // namespace tessaline
