/*
 * Collects X protocol errors instead of leaving them to Xlib's default handler. install sets the
 * handler, and synchronous mode when the environment asks for it. record describes each error and
 * appends it under a lock, and take hands the list over and empties it.
 */
#include "klvgui/XErrorLog.h"

#include <X11/Xlib.h>

#include <execinfo.h>
#include <mutex>

namespace tessaline::gui
{

namespace
{
    std::mutex logLock;
    juce::StringArray errors;

    juce::String describe (Display* display, const XErrorEvent& error)
    {
        char text[256] {};
        XGetErrorText (display, error.error_code, text, (int) sizeof (text));

        return juce::String (text) + ", request " + juce::String (error.request_code) + "." + juce::String (error.minor_code)
             + ", resource 0x" + juce::String::toHexString ((juce::int64) error.resourceid);
    }

    int record (Display* display, XErrorEvent* error)
    {
        const auto line = describe (display, *error);

        // In synchronous mode an error arrives while its request is still on the stack, so the
        // backtrace written to stderr shows its caller.
        if (_Xdebug != 0)
        {
            std::fprintf (stderr, "X error: %s, at:\n", line.toRawUTF8());
            void* frames[64];
            backtrace_symbols_fd (frames, backtrace (frames, 64), 2);
        }

        const std::scoped_lock lock (logLock);
        errors.add (line);
        // Xlib ignores the handler's return value.
        return 0;
    }
}

void XErrorLog::install()
{
    // Xlib reads _Xdebug when a display is opened, so install has to run before any connection
    // exists.
    if (juce::SystemStats::getEnvironmentVariable ("KLV_X_SYNCHRONOUS", {}).isNotEmpty())
        _Xdebug = 1;

    XSetErrorHandler (record);
}

juce::StringArray XErrorLog::take()
{
    const std::scoped_lock lock (logLock);
    juce::StringArray taken;
    // Swapping under the lock empties the shared list in the same step.
    taken.swapWith (errors);
    return taken;
}

} // namespace tessaline::gui
