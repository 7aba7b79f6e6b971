#pragma once

#include <juce_core/juce_core.h>
#include <yoga/Yoga.h>

namespace trellis
{

/** Applies a style property to a Yoga node when the name is one of the style
    properties; returns false for every other name, which leaves the node as it was.
    Unknown keywords, non-numeric values for number-only settings and other value
    forms are not errors: they give the keyword map's first value, leave the setting
    as it was, or make it undefined. */
bool applyStyleProperty (YGNodeRef node, const juce::Identifier& name, const juce::var& value);

} // namespace trellis
