#pragma once

#include "klvhost/PluginHost.h"

namespace tessaline::host
{

/** What a host sees of a loaded plug-in: identity, buses and parameters, as JSON-ready values. */
struct PluginIdentity
{
    static juce::var describe (PluginHost& host);

    /** The 16-byte class id of the audio module in this library, as 32 upper-case hex digits. */
    static juce::String readClassId (const juce::File& moduleLibrary);

    static juce::var describeParameter (const juce::AudioProcessorParameter& parameter);
};

} // namespace tessaline::host
