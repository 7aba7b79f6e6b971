#include "klvgui/ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace tessaline::gui
{

namespace
{
    constexpr int gridSize = 8;

    // Without a window manager the framework asks for window properties that do not exist.
    // Its own handler, which lets those errors pass, is installed only in applications; in a
    // host, as in a DAW, the host installs one. Xlib's default would end the process.
    int ignoreError (Display*, XErrorEvent*)   { return 0; }
}

struct ScreenPixels::Connection
{
    Display* display = XOpenDisplay (nullptr);
    ~Connection() { if (display != nullptr) XCloseDisplay (display); }
};

ScreenPixels::ScreenPixels()
    : connection (std::make_unique<Connection>())
{
    if (connection->display == nullptr)
        throw std::runtime_error ("no X display to open the editor on (is DISPLAY set?)");

    XSetErrorHandler (ignoreError);
}

ScreenPixels::~ScreenPixels() = default;

bool ScreenPixels::anyDrawnIn (int x, int y, int width, int height) const
{
    auto* display = connection->display;
    const auto root = DefaultRootWindow (display);

    for (int row = 0; row < gridSize; ++row)
    {
        for (int column = 0; column < gridSize; ++column)
        {
            const auto px = x + (2 * column + 1) * width / (2 * gridSize);
            const auto py = y + (2 * row + 1) * height / (2 * gridSize);
            auto* image = XGetImage (display, root, px, py, 1, 1, AllPlanes, ZPixmap);

            if (image == nullptr)
                continue;

            const auto pixel = XGetPixel (image, 0, 0);
            XDestroyImage (image);

            if (pixel != 0)
                return true;
        }
    }

    return false;
}

} // namespace tessaline::gui
