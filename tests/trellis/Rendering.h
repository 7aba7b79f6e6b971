#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace klvtest
{

/** The component and its children painted into a transparent image of its size. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

inline void expectPixel (const juce::Image& image, int x, int y, juce::Colour expected)
{
    SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
    const auto actual = image.getPixelAt (x, y);
    EXPECT_EQ (actual.getARGB(), expected.getARGB()) << actual.toString() << " instead of " << expected.toString();
}

} // namespace klvtest
