#pragma once

#include "DrawingKit.h"

namespace artwork
{

/** The grounds of the about page and of a modal dialog. */
juce::Image drawAboutGround (const DrawingKit& kit);
juce::Image drawModalPanel (const DrawingKit& kit);

} // namespace artwork
