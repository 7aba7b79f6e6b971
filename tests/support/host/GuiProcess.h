#pragma once

#include "support/PrivateDisplay.h"
#include "support/host/HostProcess.h"

#include <juce_graphics/juce_graphics.h>

// Runs the built klvgui on the built bundle, each run on a private X server of its own.

namespace klvtest
{

/** The screen of the private X server a run of klvgui gets, unless it asks for another. */
constexpr juce::Point<int> defaultScreen { 1920, 1080 };

/** Runs klvgui with these steps on the built bundle, on a screen of that size, with or
    without a window manager. */
HostRun runGui (const juce::StringArray& steps, juce::Point<int> screen = defaultScreen,
                WindowManager windowManager = WindowManager::none);

/** Where the running test keeps a file it makes, such as a screenshot, for people to look
    at after the run: gui-artefacts/<test suite>.<test name>/ in the build folder. */
juce::File guiArtefact (const juce::String& fileName);

/** Fails the test (fatally) unless klvgui ran every step and printed their results. */
void expectSucceeded (const HostRun& run);

/** Fails the test unless every step of this action (a klvgui wait) reached what it waited for. */
void expectAllReached (const HostRun& run, const juce::String& action);

/** The editor window's sizes in its basic and advanced layouts. */
constexpr juce::Point<int> basicSize { 1030, 658 }, advancedSize { 1407, 853 };

/** A point of the window as klvgui's steps take it: "x,y". */
juce::String at (juce::Point<int> p);

/** The window size a step reports. */
juce::Point<int> sizeIn (const juce::var& result);

/** An area of the window as klvgui's steps take it: "x,y,w,h". */
juce::String within (juce::Rectangle<int> area);

/** Steps that wait until each read-out of the basic window (the three knobs', X, Y, Z and
    the master gain's) shows its text, which it does from its first refresh on. */
juce::StringArray waitForTheReadOuts();

} // namespace klvtest
