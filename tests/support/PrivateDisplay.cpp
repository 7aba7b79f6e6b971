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
}

PrivateDisplay::PrivateDisplay (int screenWidth, int screenHeight)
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
    server = fork();

    if (server == 0)
    {
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        const auto quiet = open ("/dev/null", O_WRONLY);
        dup2 (quiet, STDOUT_FILENO);
        dup2 (quiet, STDERR_FILENO);
        close (pipeEnds[0]);
        execvp (arguments[0], const_cast<char**> (arguments));
        _exit (127);
    }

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
}

PrivateDisplay::~PrivateDisplay()
{
    if (server > 0)
    {
        kill (server, SIGTERM);
        waitpid (server, nullptr, 0);
    }
}

void PrivateDisplay::makeCurrent() const
{
    setenv ("DISPLAY", name.toRawUTF8(), 1);
    XSetErrorHandler (ignoreError);
}

} // namespace klvtest
