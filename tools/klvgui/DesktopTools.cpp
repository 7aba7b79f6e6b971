/*
 * Drives the desktop for GUI tests by running external tools: xdotool for pointer, button, wheel
 * and key input, and ImageMagick's import for screenshots. Every public function builds an
 * argument list and hands it to run. run spawns the tool with stdout and stderr both sent into one
 * pipe, reads until the pipe closes or a 30-second deadline passes, then reaps the child. Each
 * call blocks until its tool has ended, and throws host::HostError when the tool cannot start,
 * overruns or fails, quoting its output in the last case.
 */
#include "klvgui/DesktopTools.h"

#include "klvhost/CommandLine.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

namespace tessaline::gui::DesktopTools
{

namespace
{
    constexpr int toolTimeoutMs = 30000;
    // X reports wheel turns as presses of button 4 (up) and button 5 (down).
    constexpr int wheelUpButton = 4, wheelDownButton = 5;

    /** Runs a tool to its end. The framework's child process forks the host, which marks every
        page the message thread writes as copy-on-write, and the steps measured after it paid
        for faulting them back (about 1.5 ms of each step of a live resize); a spawn shares the
        host's memory until the tool starts instead. */
    void run (const juce::StringArray& command)
    {
        int output[2];

        // O_CLOEXEC keeps both pipe ends out of the tool, while the dup2 actions still give it the
        // write end as its stdout and stderr.
        if (pipe2 (output, O_CLOEXEC) != 0)
            throw host::HostError ("cannot run " + command[0] + ": no pipe for its output");

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, output[1], STDERR_FILENO);

        std::vector<std::string> arguments;
        std::vector<char*> argv;

        for (const auto& argument : command)
            arguments.push_back (argument.toStdString());

        // argv points into the strings held by arguments, so arguments must not grow after this
        // loop.
        for (auto& argument : arguments)
            argv.push_back (argument.data());

        argv.push_back (nullptr);
        pid_t child = 0;
        // posix_spawnp searches PATH for the tool's name and returns an error number instead of
        // setting errno.
        const auto failed = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        // The parent's write end must be closed, or read would never see end of file after the
        // tool exits.
        close (output[1]);

        if (failed != 0)
        {
            close (output[0]);
            throw host::HostError ("cannot run " + command[0] + " (is it installed?)");
        }

        juce::MemoryOutputStream said;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) toolTimeoutMs;

        for (char buffer[512];;)
        {
            pollfd readable { output[0], POLLIN, 0 };
            // The counter is unsigned, so the difference stays correct across a wrap of the
            // counter; once past the deadline, the difference cast to int is zero or negative.
            const auto left = (int) (deadline - juce::Time::getMillisecondCounter());
            const auto ready = left > 0 ? poll (&readable, 1, left) : 0;

            if (ready < 0 && errno == EINTR)
                continue;

            // On a timeout the tool is killed and reaped, so no zombie is left, before the error
            // is thrown.
            if (ready == 0)
            {
                kill (child, SIGKILL);
                waitpid (child, nullptr, 0);
                close (output[0]);
                throw host::HostError (command[0] + " did not finish: " + command.joinIntoString (" "));
            }

            const auto got = read (output[0], buffer, sizeof (buffer));

            if (got < 0 && errno == EINTR)
                continue;

            // Zero means every holder of the write end has closed it; a read error also ends the
            // collection.
            if (got <= 0)
                break;

            said.write (buffer, (size_t) got);
        }

        close (output[0]);
        int status = 0;
        waitpid (child, &status, 0);

        // A tool ended by a signal fails in the same way as one that exits non-zero.
        if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            throw host::HostError (command.joinIntoString (" ") + " failed: " + said.toString().trim());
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
// The -- stops text that begins with a dash from being read as an option.
void typeText (const juce::String& text)             { xdotool ({ "type", "--", text }); }

void turnWheel (int steps)
{
    // Zero steps run nothing; -3 clicks button 5 three times.
    if (steps != 0)
        clickButton (steps > 0 ? wheelUpButton : wheelDownButton, std::abs (steps));
}

void captureScreen (juce::Rectangle<int> area, const juce::File& file)
{
    // createDirectory also succeeds when the folder already exists.
    if (! file.getParentDirectory().createDirectory())
        throw host::HostError ("cannot create the folder of " + file.getFullPathName());

    // import's geometry is WIDTHxHEIGHT+X+Y, so a 200 by 100 area at (10, 20) gives 200x100+10+20;
    // +repage drops the crop offset from the written PNG.
    const auto crop = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                    + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY());
    run ({ "import", "-silent", "-window", "root", "-crop", crop, "+repage", file.getFullPathName() });
}

} // namespace tessaline::gui::DesktopTools
