#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace trellis
{

/** A colour written as AARRGGBB hexadecimal digits, with or without a leading "#": every
    character that is no hexadecimal digit is skipped and the last eight digits count, so
    six digits give a transparent colour and a text without digits transparent black. */
juce::Colour colourOf (const juce::var& value);

/** The number formed by the text's digits, minus signs and dots, every other character
    dropped: "12.5 %" gives 12.5. */
float numberInText (const juce::String& text);

/** True for a script number. The engine hands numbers over as doubles; integers set from
    native code count as numbers too. */
bool isNumber (const juce::var& value);

/** The element at index as a float, or nothing when the value is no array that long. */
std::optional<float> arrayElement (const juce::var& value, int index);

} // namespace trellis
