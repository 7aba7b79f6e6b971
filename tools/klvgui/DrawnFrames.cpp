/*
 * Tells when an X window has been drawn in full at a new size, using the DAMAGE extension over a
 * display connection of its own. The constructor records the window's size and asks for raw damage
 * reports. readWhatWasDrawn drains those reports, gathering the drawn rectangles for the size each
 * report gives and starting over when that size changes. startAwaitingNewSize remembers the size
 * to move away from, and hasDrawnNewSize is true once the size differs and the gathered rectangles
 * cover the whole window.
 */
#include "klvgui/DrawnFrames.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <stdexcept>

namespace tessaline::gui
{

// Owns the connection and the damage object; the damage is destroyed before the display it belongs
// to is closed.
struct DrawnFrames::Watch
{
    Display* display = XOpenDisplay (nullptr);
    int eventBase = 0, errorBase = 0;
    Damage damage = None;

    ~Watch()
    {
        if (damage != None)
            XDamageDestroy (display, damage);

        if (display != nullptr)
            XCloseDisplay (display);
    }
};

DrawnFrames::DrawnFrames (unsigned long window)
    : watch (std::make_unique<Watch>())
{
    auto* display = watch->display;

    if (display == nullptr || ! XDamageQueryExtension (display, &watch->eventBase, &watch->errorBase))
        throw std::runtime_error ("the X server tells nothing of what is drawn (no DAMAGE extension)");

    Window root = None;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry (display, (Window) window, &root, &x, &y, &width, &height, &border, &depth);
    size = { (int) width, (int) height };

    // Each drawing comes as a rectangle of its own, the windows inside included.
    watch->damage = XDamageCreate (display, (Drawable) window, XDamageReportRawRectangles);
    startAwaitingNewSize();
}

DrawnFrames::~DrawnFrames() = default;

void DrawnFrames::startAwaitingNewSize()
{
    readWhatWasDrawn();
    sizeAwaitedFrom = size;
    drawn.clear();
}

bool DrawnFrames::hasDrawnNewSize()
{
    readWhatWasDrawn();
    return size != sizeAwaitedFrom && drawn.containsRectangle ({ size.x, size.y });
}

void DrawnFrames::readWhatWasDrawn()
{
    auto* display = watch->display;
    // XSync makes the server send the reports for all drawing so far, so XPending sees every one
    // of them.
    XSync (display, False);

    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);

        if (event.type != watch->eventBase + XDamageNotify)
            continue;

        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&> (event);
        // The geometry of a report is the drawable's size when it was drawn.
        const juce::Point<int> drawnAt { notify.geometry.width, notify.geometry.height };

        // What was drawn before the window took its present size is to be drawn again.
        if (drawnAt != size)
        {
            size = drawnAt;
            drawn.clear();
        }

        drawn.add ({ notify.area.x, notify.area.y, notify.area.width, notify.area.height });
    }
}

} // namespace tessaline::gui
