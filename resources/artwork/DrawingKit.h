#pragma once

#include "StyleSheet.h"

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** What every picture is drawn with: the style sheet and the editor's own typeface. */
class DrawingKit
{
public:
    DrawingKit (const StyleSheet& style, const juce::File& fontFile);

    juce::Font font (float height) const { return juce::Font (typeface).withHeight (height); }

    const StyleSheet& style;

private:
    juce::Typeface::Ptr typeface;
};

/** A transparent picture of the given size and a context drawing on it; `unit` is how
    many of its pixels make one pixel as the user sees the picture in the window, so
    lengths of the style sheet are multiplied by it. */
struct Canvas
{
    Canvas (int width, int height, float unitToUse, bool opaque = false);

    juce::Image image;
    juce::Graphics g { image };
    float unit;
};

/** The closed outline through the points, in order. */
template <typename Points>
juce::Path closedOutline (const Points& points)
{
    juce::Path outline;
    auto first = true;

    for (const auto& point : points)
    {
        first ? outline.startNewSubPath (point) : outline.lineTo (point);
        first = false;
    }

    outline.closeSubPath();
    return outline;
}

} // namespace artwork
