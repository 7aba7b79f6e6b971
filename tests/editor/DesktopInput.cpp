#include "DesktopInput.h"

#include <X11/Xlib.h>

namespace klvtest
{

namespace
{
    // A bare X server knows few atoms, and the framework looks those of a window manager up
    // only if they exist, once, when it connects; without them it sets window properties
    // with no atom at all. So they are made at load time, before the framework connects,
    // on a connection that stays open so that the server never resets and drops them.
    ::Display* const atomsConnection = []
    {
        auto* display = XOpenDisplay (nullptr);

        if (display != nullptr)
        {
            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN" })
                XInternAtom (display, name, False);

            XSync (display, False);
        }

        return display;
    }();
}

void DesktopInput::requireDisplay()
{
    if (atomsConnection == nullptr)
        throw std::runtime_error ("no X display: run under xvfb-run");
}

} // namespace klvtest
