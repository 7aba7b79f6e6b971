/*
 * Small converters from script values to colours and numbers. isNumber rejects bools and numeric
 * strings; arrayElement rejects non-arrays, negative indices and indices past the end.
 */
#include "trellis/ValueForms.h"

namespace trellis
{

juce::Colour colourOf (const juce::var& value)
{
    return juce::Colour::fromString (value.toString());
}

float numberInText (const juce::String& text)
{
    return text.retainCharacters ("-1234567890.").getFloatValue();
}

bool isNumber (const juce::var& value)
{
    return value.isDouble() || value.isInt() || value.isInt64();
}

std::optional<float> arrayElement (const juce::var& value, int index)
{
    if (const auto* array = value.getArray(); array != nullptr && juce::isPositiveAndBelow (index, array->size()))
        return static_cast<float> (array->getReference (index));

    return std::nullopt;
}

} // namespace trellis
