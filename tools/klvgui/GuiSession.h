#pragma once

#include "klvgui/EditorWindow.h"
#include "klvgui/GuiCommandLine.h"
#include "klvgui/ScreenPixels.h"
#include "klvhost/PluginHost.h"

namespace tessaline::gui
{

/** One plug-in instance loaded as a DAW loads it, whose editor the steps open, drive,
    look at and close. This thread is the host's message thread; the steps run its
    message loop between them as a host's UI would. */
class GuiSession
{
public:
    explicit GuiSession (const juce::File& bundle);

    /** Runs a step and returns its result. Throws HostError when it cannot be done. */
    juce::var run (const GuiStep& step);

    /** How long the editor may take to show its first frame, or the window its size. */
    static constexpr int timeoutMs = 20000;

private:
    juce::var open();
    juce::var close();
    juce::var wait (int milliseconds);
    juce::var waitForSize (juce::Point<int> size);
    juce::var screenshot (const juce::File& file);
    juce::var pointer (const GuiStep& step);
    juce::var keys (const GuiStep& step);
    juce::var parameter (const GuiStep& step);
    juce::var setConfig (const juce::String& assignment);
    juce::var getConfig();

    EditorWindow& openWindow() const;
    juce::Point<int> onScreen (juce::Point<int> windowPosition) const;
    juce::var windowSize() const;

    /** Runs the message loop until the input the X server delivered, and what it set off,
        has been handled. */
    static void settle();

    host::PluginHost host;
    ScreenPixels screen;
    std::unique_ptr<EditorWindow> window;
};

} // namespace tessaline::gui
