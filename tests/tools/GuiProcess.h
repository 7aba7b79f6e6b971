#pragma once

#include "HostProcess.h"

// Runs the built klvgui on the built bundle, each run on a private X server of its own.

namespace klvtest
{

/** Runs klvgui with these steps on the built bundle. */
HostRun runGui (const juce::StringArray& steps);

/** Where the running test keeps a file it makes, such as a screenshot, for people to look
    at after the run: gui-artefacts/<test suite>.<test name>/ in the build folder. */
juce::File guiArtefact (const juce::String& fileName);

} // namespace klvtest
