#pragma once

#include "core/PluginProcessor.h"

namespace tessaline
{

/** The plug-in as hosts get it: the processor runs the engine's graph and shows the editor. */
Composition pluginComposition();

} // namespace tessaline
