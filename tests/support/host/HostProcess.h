#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Runs the built tools (klvhost, klvgui) as separate processes, as a DAW would load the bundle.

namespace klvtest
{

/** What one klvhost run printed and how it ended. */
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

/** Runs a program (the first word) with its arguments and reads what klvhost prints; a
    crash gives 128 + the signal. */
HostRun runCommand (const juce::StringArray& command);

/** Runs klvhost with these arguments. */
HostRun runHost (const juce::StringArray& arguments);

/** Runs klvhost on the built bundle with these arguments. */
HostRun runOnBundle (juce::StringArray arguments);

/** The samples of a WAV file that klvhost wrote; none when it cannot be read. */
juce::AudioBuffer<float> readWav (const juce::File& file);

} // namespace klvtest
