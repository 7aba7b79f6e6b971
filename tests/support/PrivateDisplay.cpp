#include "support/PrivateDisplay.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace klvtest
{

namespace
{
    constexpr int startTimeoutMs = 30000;

    // Without a window manager the framework asks for window properties that do not exist.
    // Its own handler, which lets those errors pass, is installed only in applications; in a
    // plug-in host the host installs one. Xlib's default would end the process.
    int ignoreError (Display*, XErrorEvent*)   { return 0; }

    /** Starts a program that goes with this process, however that ends, with its output
        thrown away; the environment's changes are made in the child only. */
    pid_t startChild (const char* const* arguments, int keptOpen, const char* display)
    {
        const auto child = fork();

        if (child == 0)
        {
            prctl (PR_SET_PDEATHSIG, SIGTERM);
            const auto quiet = open ("/dev/null", O_WRONLY);
            dup2 (quiet, STDOUT_FILENO);
            dup2 (quiet, STDERR_FILENO);

            if (keptOpen >= 0)
                close (keptOpen);

            if (display != nullptr)
                setenv ("DISPLAY", display, 1);

            execvp (arguments[0], const_cast<char**> (arguments));
            _exit (127);
        }

        return child;
    }

    void stopChild (pid_t child)
    {
        if (child > 0)
        {
            kill (child, SIGTERM);
            waitpid (child, nullptr, 0);
        }
    }

    /** A window manager that runs announces itself on the root window. */
    bool hasWindowManager (Display* display)
    {
        const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        const auto read = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, AnyPropertyType,
                                              &type, &format, &items, &remaining, &data);

        if (data != nullptr)
            XFree (data);

        return read == Success && items > 0;
    }
}

PrivateDisplay::PrivateDisplay (int screenWidth, int screenHeight, WindowManager windowManager)
{
    int pipeEnds[2];

    if (pipe (pipeEnds) != 0)
        return;

    // The server writes the display number to the pipe once it accepts connections. It
    // goes with this process, however that ends.
    const auto fd = std::to_string (pipeEnds[1]);
    const auto screen = std::to_string (screenWidth) + "x" + std::to_string (screenHeight) + "x24";
    const char* arguments[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                                "-nolisten", "tcp", "-noreset", nullptr };
    server = startChild (arguments, pipeEnds[0], nullptr);
    close (pipeEnds[1]);

    // The number and its newline come in separate writes; the server gives up if the pipe
    // closes between them.
    std::string number;
    pollfd ready { pipeEnds[0], POLLIN, 0 };
    char c = 0;

    while (server > 0 && poll (&ready, 1, startTimeoutMs) == 1 && read (pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;

    if (c == '\n')
        name = ":" + juce::String (number);

    close (pipeEnds[0]);

    if (name.isNotEmpty() && windowManager == WindowManager::openbox)
        startWindowManager();
}

PrivateDisplay::~PrivateDisplay()
{
    stopChild (manager);
    stopChild (server);
}

void PrivateDisplay::startWindowManager()
{
    const char* arguments[] = { "openbox", "--sm-disable", nullptr };
    manager = startChild (arguments, -1, name.toRawUTF8());
    auto* connection = XOpenDisplay (name.toRawUTF8());
    auto running = false;

    for (int waitedMs = 0; connection != nullptr && manager > 0 && ! running && waitedMs < startTimeoutMs; waitedMs += 10)
    {
        running = hasWindowManager (connection);

        if (! running)
            usleep (10000);
    }

    if (connection != nullptr)
        XCloseDisplay (connection);

    // A display without the window manager asked for is no display for the caller.
    if (! running)
        name.clear();
}

void PrivateDisplay::makeCurrent() const
{
    setenv ("DISPLAY", name.toRawUTF8(), 1);
    XSetErrorHandler (ignoreError);
}

} // namespace klvtest
