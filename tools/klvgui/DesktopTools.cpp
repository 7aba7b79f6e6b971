#include "klvgui/DesktopTools.h"

#include "klvhost/CommandLine.h"

namespace tessaline::gui::DesktopTools
{

namespace
{
    constexpr int toolTimeoutMs = 30000;
    constexpr int wheelUpButton = 4, wheelDownButton = 5;

    void run (const juce::StringArray& command)
    {
        juce::ChildProcess process;

        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            throw host::HostError ("cannot run " + command[0] + " (is it installed?)");

        const auto output = process.readAllProcessOutput();

        if (! process.waitForProcessToFinish (toolTimeoutMs))
        {
            process.kill();
            throw host::HostError (command[0] + " did not finish: " + command.joinIntoString (" "));
        }

        if (process.getExitCode() != 0)
            throw host::HostError (command.joinIntoString (" ") + " failed: " + output.trim());
    }

    void xdotool (juce::StringArray arguments)
    {
        arguments.insert (0, "xdotool");
        run (arguments);
    }
}

void movePointer (juce::Point<int> p)
{
    // With a button held over a window, xdotool's wait for a move that is not needed lasts
    // some fifteen seconds.
    if (juce::Desktop::getMousePosition() != p)
        xdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) });
}

void pressButton (int button)                        { xdotool ({ "mousedown", juce::String (button) }); }
void releaseButton (int button)                      { xdotool ({ "mouseup", juce::String (button) }); }
void clickButton (int button, int times)             { xdotool ({ "click", "--repeat", juce::String (times), juce::String (button) }); }
void pressKeys (const juce::String& keys)            { xdotool ({ "key", keys }); }
void holdKey (const juce::String& key)               { xdotool ({ "keydown", key }); }
void releaseKey (const juce::String& key)            { xdotool ({ "keyup", key }); }
void typeText (const juce::String& text)             { xdotool ({ "type", "--", text }); }

void turnWheel (int steps)
{
    if (steps != 0)
        clickButton (steps > 0 ? wheelUpButton : wheelDownButton, std::abs (steps));
}

void captureScreen (juce::Rectangle<int> area, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        throw host::HostError ("cannot create the folder of " + file.getFullPathName());

    const auto crop = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                    + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY());
    run ({ "import", "-silent", "-window", "root", "-crop", crop, "+repage", file.getFullPathName() });
}

} // namespace tessaline::gui::DesktopTools
