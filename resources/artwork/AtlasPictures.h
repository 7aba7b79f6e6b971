#pragma once

#include "DrawingKit.h"

namespace artwork
{

/** The 3-D view's two texture atlases: 8 x 8 cells of 64 pixels, row 0 at the bottom. */
juce::Image drawSourceAtlas (const DrawingKit& kit);
juce::Image drawSpeakerAtlas (const DrawingKit& kit);

} // namespace artwork
