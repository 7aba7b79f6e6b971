/*
 * Saves a plug-in's state as raw bytes in a file and loads it back, each returning the path and
 * the byte count. load also reports whether any parameter value differs, by comparing parameter
 * snapshots taken before and after setStateInformation.
 */
#include "klvhost/StateFile.h"

#include "klvhost/CommandLine.h"
#include "klvhost/ParameterControl.h"

namespace tessaline::host
{

namespace
{
    juce::var stateResult (const juce::File& file, size_t bytes)
    {
        auto* result = new juce::DynamicObject();
        result->setProperty ("file", file.getFullPathName());
        result->setProperty ("bytes", (juce::int64) bytes);
        return result;
    }
}

juce::var StateFile::save (const juce::File& file)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);

    // Creating the parent directory first lets a save go into a folder that doesn't exist yet.
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (state.getData(), state.getSize()))
        throw HostError ("cannot write the state file " + file.getFullPathName());

    return stateResult (file, state.getSize());
}

juce::var StateFile::load (const juce::File& file)
{
    juce::MemoryBlock state;

    if (! file.existsAsFile())
        throw HostError ("no such state file: " + file.getFullPathName());

    // An empty file is refused too, so setStateInformation never receives zero bytes.
    if (! file.loadFileAsData (state) || state.isEmpty())
        throw HostError ("cannot read the state file " + file.getFullPathName());

    const auto before = ParameterControl (instance).snapshot();
    instance.setStateInformation (state.getData(), (int) state.getSize());
    const auto changed = ParameterControl (instance).snapshot() != before;

    auto result = stateResult (file, state.getSize());
    result.getDynamicObject()->setProperty ("parametersChanged", changed);
    return result;
}

} // namespace tessaline::host
