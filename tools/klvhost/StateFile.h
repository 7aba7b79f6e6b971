#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Saves a plug-in's state to a file and restores it from one.

    The plug-in applies a restore later, on its own message thread (on Linux a
    plug-in runs one until a host attaches a run loop), so a load waits, bounded,
    until the restored values have reached the host before anything reads them.
*/
class StateFile
{
public:
    explicit StateFile (juce::AudioPluginInstance& instanceToUse) : instance (instanceToUse) {}

    juce::var save (const juce::File& file);
    juce::var load (const juce::File& file);

    /** How long the values must stay still once they have changed, and the bound of the wait. */
    static constexpr int quietMilliseconds = 100;
    static constexpr int timeoutMilliseconds = 1000;

private:
    /** Polls until the values changed and then stayed still, or the timeout ran out; true if they changed. */
    bool waitForRestore (const juce::Array<float>& before) const;

    juce::AudioPluginInstance& instance;
};

} // namespace tessaline::host
