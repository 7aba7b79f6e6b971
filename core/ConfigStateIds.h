#pragma once

#include <juce_core/juce_core.h>

namespace tessaline::ConfigStateIds
{

// The editor settings in the processor's configState tree. Function-local statics: they
// exist before any reader, whatever the order of initialisation.
inline const juce::Identifier& isAdvanced()  { static const juce::Identifier id { "isAdvanced" }; return id; }
inline const juce::Identifier& isDark()      { static const juce::Identifier id { "isDark" }; return id; }

} // namespace tessaline::ConfigStateIds
