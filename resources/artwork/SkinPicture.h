#pragma once

#include "ApplicationLayout.h"
#include "DrawingKit.h"

namespace artwork
{

enum class WindowSize
{
    basic,
    advanced
};

/** The window's design size and the skin's pixel size for each mode. */
juce::Rectangle<int> windowBounds (WindowSize size);
juce::Rectangle<int> skinBounds (WindowSize size);

/** The whole window's background in one appearance, drawn on the boxes of the
    application laid out at that window size: everything the native views leave to it. */
juce::Image drawSkin (const DrawingKit& kit, Appearance appearance, WindowSize size, const ApplicationLayout& layout);

} // namespace artwork
