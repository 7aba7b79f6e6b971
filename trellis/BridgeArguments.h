#pragma once

#include <juce_core/juce_core.h>

namespace trellis
{

/** Reads the arguments of a native function that the script calls, by position, and
    refuses missing or wrongly typed ones, so a faulty script gets an error it can catch
    instead of a wrong result. */
class BridgeArguments
{
public:
    BridgeArguments (const juce::String& methodName, const juce::var::NativeFunctionArgs& argsToRead);

    int count() const noexcept { return args.numArguments; }
    bool has (int index) const noexcept { return index < args.numArguments; }

    const juce::var& any (int index) const;

    /** A number within the int range, truncated. */
    int integer (int index) const;

    /** A finite number that stays finite as a float. */
    float number (int index) const;

    juce::String text (int index) const;
    juce::Identifier name (int index) const;

    /** Throws the failure as an error of this method. */
    [[noreturn]] void fail (const juce::String& what) const;

private:
    juce::String method;
    const juce::var::NativeFunctionArgs& args;
};

} // namespace trellis
