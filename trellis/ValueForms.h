#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace trellis
{

/** The number formed by the text's digits, minus signs and dots, every other character
    dropped: "12.5 %" gives 12.5. */
float numberInText (const juce::String& text);

/** True for a script number. The engine hands numbers over as doubles; integers set from
    native code count as numbers too. */
bool isNumber (const juce::var& value);

/** The element at index as a float, or nothing when the value is no array that long. */
std::optional<float> arrayElement (const juce::var& value, int index);

} // namespace trellis
