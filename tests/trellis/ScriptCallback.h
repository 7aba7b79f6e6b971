#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace klvtest
{

/** A callable value standing in for a script function: records each event object and
    then runs an optional action. */
struct ScriptCallback
{
    std::vector<juce::var> events;
    std::function<void()> action;

    juce::var asVar()
    {
        return juce::var::NativeFunction ([this] (const juce::var::NativeFunctionArgs& args)
        {
            events.push_back (args.numArguments > 0 ? args.arguments[0] : juce::var());

            if (action)
                action();

            return juce::var();
        });
    }
};

} // namespace klvtest
