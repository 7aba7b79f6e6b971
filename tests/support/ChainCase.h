#pragma once

#include <juce_core/juce_core.h>

namespace klvtest
{

/** One chain of the plug-in: the input and output configurations by name, on buses of the
    given sizes. */
struct ChainCase
{
    const char* input;
    const char* output;
    int inputs, outputs;
    const char* transcodingOrder;   // only where a speaker layout is transcoded to another

    bool isBinaural() const   { return juce::String (output) == "Binaural(QSB)"; }

    juce::String describe() const
    {
        const auto text = juce::String (input) + " -> " + output;
        return transcodingOrder != nullptr ? text + " at order " + transcodingOrder : text;
    }
};

} // namespace klvtest
