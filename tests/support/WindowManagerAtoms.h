#pragma once

namespace klvtest
{

/** A bare X server, with no window manager, lacks atoms that the framework's windows read
    and write without checking (a request naming atom 0 ends the process). This creates
    them on a connection of its own and keeps it open, so that the server keeps them too.
    Make one before the framework first connects to the display. */
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();

    /** False when there is no display to connect to. */
    bool isValid() const noexcept  { return display != nullptr; }

private:
    void* display = nullptr;
};

} // namespace klvtest
