#pragma once

#include <memory>

namespace tessaline::gui
{

/** Reads what the X server shows: the tool's own connection to the display, apart from
    the framework's and the plug-in's, so it sees what a user sees. */
class ScreenPixels
{
public:
    /** Throws when there is no display to connect to. */
    ScreenPixels();
    ~ScreenPixels();

    /** Whether any point of a grid over the area shows something other than black, the
        colour under a window that nothing has drawn into yet. */
    bool anyDrawnIn (int x, int y, int width, int height) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace tessaline::gui
