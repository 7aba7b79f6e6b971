#include "support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace klvtest
{

namespace
{
    constexpr int startTimeoutMs = 30000;
}

PrivateDisplay::PrivateDisplay()
{
    int pipeEnds[2];

    if (pipe (pipeEnds) != 0)
        return;

    // The server writes the display number to the pipe once it accepts connections.
    const auto fd = std::to_string (pipeEnds[1]);
    const char* arguments[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
                                "-nolisten", "tcp", "-noreset", nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    if (posix_spawnp (&server, "Xvfb", &actions, nullptr, const_cast<char**> (arguments), environ) != 0)
        server = -1;

    posix_spawn_file_actions_destroy (&actions);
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
}

} // namespace klvtest
