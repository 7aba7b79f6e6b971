#pragma once

#include "DrawingKit.h"

namespace artwork
{

/** The pictures of the 2-D pan area, a top view with the front up. */
juce::Image drawGroupHandle (const DrawingKit& kit, int size);
juce::Image drawChannelSource (const DrawingKit& kit, const juce::String& label);
juce::Image drawHeadphone (const DrawingKit& kit, int size, bool withHead);

enum class SpeakerHeight
{
    upper,
    middle,
    lower
};

juce::Image drawTopViewSpeaker (const DrawingKit& kit, SpeakerHeight height);
juce::Image drawSpeakerSeenFromBelow (const DrawingKit& kit);
juce::Image drawAmbisonicTopView (const DrawingKit& kit);

/** Side of the source and speaker icons; the atlases take their cells at this size. */
constexpr int iconSize = 64;

} // namespace artwork
