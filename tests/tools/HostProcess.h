#pragma once

#include <juce_core/juce_core.h>

// Runs the built tools (klvhost, klvgui) as separate processes, as a DAW would load the bundle.

namespace klvtest
{

/** What one run of a tool printed and how it ended. */
struct HostRun
{
    int exitCode = -1;
    juce::String out, err;
    juce::var results;

    /** The result of the first step of this kind. */
    juce::var step (const juce::String& action) const;

    /** The results of every step of this kind, in order. */
    juce::Array<juce::var> steps (const juce::String& action) const;
};

/** The built VST3 bundle. */
juce::File klvBundle();

/** Runs a program (the first item) with its arguments; a crash gives 128 + the signal. */
HostRun runProcess (const juce::StringArray& command);

/** Runs klvhost with these arguments. */
HostRun runHost (const juce::StringArray& arguments);

/** Runs klvhost on the built bundle with these arguments. */
HostRun runOnBundle (juce::StringArray arguments);

} // namespace klvtest
