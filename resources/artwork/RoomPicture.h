#pragma once

#include "DrawingKit.h"

namespace artwork
{

/** The inside of the scene's room as the 3-D view shows it behind its sprites. */
juce::Image drawRoom (const DrawingKit& kit, Appearance appearance);

} // namespace artwork
