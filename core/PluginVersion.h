#pragma once

#include <juce_core/juce_core.h>

namespace tessaline
{

/** The version that the plug-in reports to hosts and writes into its saved state. */
inline const char* pluginVersion() { return JucePlugin_VersionString; }

} // namespace tessaline
