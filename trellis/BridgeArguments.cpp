/*
 * Validates, by position, the arguments a script passes to a native function. any checks that the
 * position exists, and each typed reader builds on it. Every rejection goes through fail, which
 * throws std::invalid_argument prefixed with the method name.
 */
#include "trellis/BridgeArguments.h"

#include "trellis/ValueForms.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace trellis
{

BridgeArguments::BridgeArguments (const juce::String& methodName, const juce::var::NativeFunctionArgs& argsToRead)
    : method (methodName), args (argsToRead)
{
}

const juce::var& BridgeArguments::any (int index) const
{
    if (! has (index))
        fail ("expects at least " + juce::String (index + 1) + " arguments");

    return args.arguments[index];
}

int BridgeArguments::integer (int index) const
{
    const auto& value = any (index);
    const auto number = (double) value;

    // The bounds let through exactly the values that truncate into int: 2147483647.9 passes and
    // becomes 2147483647, while 2147483648.0 fails.
    if (! isNumber (value) || ! std::isfinite (number)
        || number <= (double) std::numeric_limits<int>::min() - 1.0
        || number >= (double) std::numeric_limits<int>::max() + 1.0)
        fail ("expects a number as argument " + juce::String (index + 1));

    return (int) value;
}

float BridgeArguments::number (int index) const
{
    const auto& value = any (index);
    const auto number = (double) value;

    // Rejects magnitudes beyond the largest float, such as 1e39, which would not fit in a float.
    if (! isNumber (value) || ! std::isfinite (number) || std::abs (number) > (double) std::numeric_limits<float>::max())
        fail ("expects a number as argument " + juce::String (index + 1));

    return (float) number;
}

juce::String BridgeArguments::text (int index) const
{
    const auto& value = any (index);

    if (! value.isString())
        fail ("expects a string as argument " + juce::String (index + 1));

    return value.toString();
}

juce::Identifier BridgeArguments::name (int index) const
{
    const auto value = text (index);

    // Refused here, so a returned name is never empty.
    if (value.isEmpty())
        fail ("expects a non-empty name as argument " + juce::String (index + 1));

    return value;
}

void BridgeArguments::fail (const juce::String& what) const
{
    // The message reads as method, text and a full stop, e.g. "fillRect expects at least 4
    // arguments."
    throw std::invalid_argument ((method + " " + what + ".").toStdString());
}

} // namespace trellis
