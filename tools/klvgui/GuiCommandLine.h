#pragma once

#include "klvhost/CommandLine.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tessaline::gui
{

/** One step of a session; steps run in the order they were given. */
struct GuiStep
{
    static constexpr int mostInstances = 4;

    enum class Kind
    {
        open, close, hide, show, wait, waitForSize, waitForColour, waitForChange, waitForPicture, waitForParameter, screenshot,
        mouseDown, mouseUp, mouseMove, click, doubleClick, drag, dragUntil, wheel,
        key, keyDown, keyUp, type,
        set, setNormalised, get, config, getConfig, saveState, getFocus,
        play, stop, scale
    };

    Kind kind;
    juce::String name;                  // the option without its dashes, which tags the step's result
    juce::String argument;              // a file, a key, text, "name=value", a colour, a parameter or its condition;
                                        // the picture of --wait-for-picture;
                                        // "!" for a size the window must leave
    juce::Point<int> at, to;            // window coordinates
    int amount = 0;                     // milliseconds, wheel steps
    float scale = 1.0f;                 // --scale
    juce::Point<int> size;              // --wait-for-size
    juce::Rectangle<int> area;          // --wait-for-colour, --wait-for-change, --wait-for-picture, window coordinates
    int button = 1;                     // the mouse button of pointer steps
    int instance = 1;                   // the plug-in instance the step acts on
    host::AutomationSettings automation; // --play
};

/** The parsed command line: the bundle and the ordered steps. */
struct GuiCommandLine
{
    juce::File bundle;
    std::vector<GuiStep> steps;
    bool helpRequested = false;

    static GuiCommandLine parse (const juce::StringArray& arguments);
    static juce::String usage();
};

} // namespace tessaline::gui
