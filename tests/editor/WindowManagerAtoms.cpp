#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{

/** A bare X server, with no window manager, lacks atoms that the framework's windows read
    and write without checking. This creates them, before the framework opens its own
    connection, on a connection that stays open so that the server keeps them. Apart from
    the framework's headers: the X headers define names that clash with them. */
class WindowManagerAtoms : public ::testing::Environment
{
public:
    void SetUp() override
    {
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr) << "no X display: run under xvfb-run";

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            XInternAtom (display, name, False);

        XSync (display, False);
    }

    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

private:
    Display* display = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment (new WindowManagerAtoms);

} // namespace
