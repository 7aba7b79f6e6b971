#pragma once

#include "klvgui/EditorWindow.h"
#include "klvgui/GuiCommandLine.h"
#include "klvgui/HostAudio.h"
#include "klvgui/ScreenPixels.h"
#include "klvhost/PluginHost.h"

#include <functional>
#include <map>
#include <optional>

namespace tessaline::gui
{

/** Plug-in instances loaded as a DAW loads them, whose editors the steps open, drive, look
    at and close. This thread is the host's message thread; the steps run its message loop
    between them as a host's UI would. */
class GuiSession
{
public:
    /** Loads the first instance; throws HostError when the bundle holds no plug-in. */
    explicit GuiSession (const juce::File& bundle);

    /** Runs a step and returns its result. Throws HostError when it cannot be done. */
    juce::var run (const GuiStep& step);

    /** How long the editor may take to show its first frame, or the window its size. */
    static constexpr int timeoutMs = 20000;

private:
    /** One plug-in and, while it is open, its editor's window. */
    struct Instance
    {
        Instance (const juce::File& bundle, int number);

        EditorWindow& openWindow() const;
        juce::Point<int> onScreen (juce::Point<int> windowPosition) const;
        juce::var windowSize() const;
        juce::var windowSizeAndSizesTaken() const;

        host::PluginHost host;
        juce::Point<int> position;
        float scale = 1.0f;                         // the host's scale for the editor
        std::unique_ptr<HostAudio> audio;           // goes after the editor, as in a DAW
        std::unique_ptr<EditorWindow> window;
    };

    Instance& instance (int number);

    juce::var open (Instance& plugin);
    juce::var close (Instance& plugin);
    juce::var setShown (Instance& plugin, bool shown);
    juce::var wait (Instance& plugin, int milliseconds);
    juce::var waitForSize (Instance& plugin, const GuiStep& step);
    juce::var waitForColour (Instance& plugin, const GuiStep& step);
    juce::var waitForChange (Instance& plugin, const GuiStep& step);
    juce::var waitForPicture (Instance& plugin, const GuiStep& step);
    juce::var waitForParameter (Instance& plugin, const juce::String& condition);
    juce::var screenshot (Instance& plugin, const juce::File& file);
    juce::var pointer (Instance& plugin, const GuiStep& step);
    juce::var keys (Instance& plugin, const GuiStep& step);
    juce::var parameter (Instance& plugin, const GuiStep& step);
    juce::var setConfig (Instance& plugin, const juce::String& assignment);
    juce::var getConfig (Instance& plugin);
    juce::var getFocus (Instance& plugin);
    juce::var play (Instance& plugin, const host::AutomationSettings& settings);
    juce::var stop (Instance& plugin);
    juce::var setScale (Instance& plugin, float scale);

    /** With the button held at a point, moves the pointer one pixel aside and back until the
        parameter leaves a value; false when it did not within the time allowed. */
    bool nudgeUntilChanged (const Instance& plugin, juce::Point<int> at,
                            const juce::AudioProcessorParameter& parameter, float value);

    /** What input sets off that shows only some time after the input was handled, as a
        window drawn at a new size: whether it is under way, and whether it has shown. */
    struct LaterEffect
    {
        std::function<bool()> isUnderWay, hasShown;
    };

    /** Runs the message loop until the input sent to the X server so far, and what it set
        off, has been handled, or, given an effect of the input, until that has shown: then
        returns how long the loop was busy until then, in milliseconds. An open editor keeps
        the loop busy with its meters and read-outs, so a quiet loop would count more than
        the input's work. */
    std::optional<double> settle (const LaterEffect* effect = nullptr);

    /** Runs the message loop until something is drawn in the window; throws when nothing is. */
    void waitUntilDrawn (const Instance& plugin);

    juce::File bundle;
    ScreenPixels screen;
    std::map<int, std::unique_ptr<Instance>> instances;
};

} // namespace tessaline::gui
