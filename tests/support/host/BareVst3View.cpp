/*
 * Embeds the controller's editor view in a top-level X window that the host opens on its own
 * display connection, and serves the view's run-loop requests on the calling thread. The
 * constructor opens the display, makes and maps the window, sets itself as the view's frame,
 * attaches the view and sizes the window to the view's reported size. resizeView later follows the
 * view's requests the same way. The view reaches HostRunLoop through the frame's queryInterface
 * and registers its descriptors and timers there. runUntil then calls runOnce, which polls the
 * descriptors and then fires the due timers.
 */
#include "support/host/BareVst3View.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <vector>

namespace klvtest
{
using namespace Steinberg;

namespace
{
    Display* xDisplay (void* display)   { return static_cast<Display*> (display); }

    juce::Point<int> sizeOf (const ViewRect& rect)  { return { rect.getWidth(), rect.getHeight() }; }
}

//==============================================================================
tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // A multimap lets one handler register several descriptors, and unregistering a handler
    // removes all of them.
    descriptors.emplace (handler, fd);
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    descriptors.erase (handler);
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    const std::chrono::milliseconds interval ((std::chrono::milliseconds::rep) milliseconds);
    // Registering a handler again replaces its interval and restarts its count. The first firing
    // comes one interval after registration.
    timers[handler] = { interval, std::chrono::steady_clock::now() + interval };
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    timers.erase (handler);
    return kResultTrue;
}

void HostRunLoop::runOnce (int waitMilliseconds)
{
    // The handlers may register and unregister while they run: each call looks its entry up anew.
    std::vector<pollfd> ready;

    for (const auto& entry : descriptors)
        ready.push_back ({ entry.second, POLLIN, 0 });

    // With no descriptors, poll simply waits waitMilliseconds.
    if (poll (ready.data(), (nfds_t) ready.size(), waitMilliseconds) > 0)
        for (const auto& fd : ready)
            if ((fd.revents & POLLIN) != 0)
                for (auto entry = descriptors.begin(); entry != descriptors.end(); ++entry)
                    if (entry->second == fd.fd)
                    {
                        // Only the first handler found on a ready descriptor is called.
                        entry->first->onFDIsSet (fd.fd);
                        break;
                    }

    const auto now = std::chrono::steady_clock::now();
    std::vector<Linux::ITimerHandler*> due;

    for (auto& timer : timers)
        if (timer.second.due <= now)
        {
            // The next due time counts from now, so a 16 ms timer served 40 ms late fires once,
            // not in a burst.
            timer.second.due = now + timer.second.interval;
            due.push_back (timer.first);
        }

    // Due handlers are collected first, then checked again, so a timer that an earlier callback
    // unregistered is not called.
    for (auto* handler : due)
        if (timers.count (handler) != 0)
            handler->onTimer();
}

//==============================================================================
Vst3EditorView::Vst3EditorView (Vst3Controller& controller)
{
    if (controller.controller.object == nullptr)
        return;

    view.object = controller.controller.object->createView (Vst::ViewType::kEditor);
    display = XOpenDisplay (nullptr);

    // When any of these fails, no window is made and isOpen stays false. The destructor still
    // closes the display.
    if (view.object == nullptr || display == nullptr
         || view.object->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return;

    // 100 by 100 is only the starting size, and the window is resized once the view reports its
    // size.
    window = XCreateSimpleWindow (xDisplay (display), DefaultRootWindow (xDisplay (display)), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow (xDisplay (display), window);
    // The sync makes the server create and map the window before the plug-in, on its own
    // connection, receives the window's id.
    XSync (xDisplay (display), False);

    // The frame is set before attached, so the view can already ask for the run loop or a resize
    // while it attaches.
    view.object->setFrame (this);
    attached = view.object->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) == kResultOk;

    if (! attached)
        return;

    // The window takes the size the view reports, and the view is told so.
    ViewRect size;
    view.object->getSize (&size);
    openedAt = sizeOf (size);
    resizeWindow (size);
    view.object->onSize (&size);
}

Vst3EditorView::~Vst3EditorView()
{
    if (attached)
        view.object->removed();

    if (view.object != nullptr)
        view.object->setFrame (nullptr);

    if (window != 0)
        XDestroyWindow (xDisplay (display), window);

    if (display != nullptr)
        XCloseDisplay (xDisplay (display));
}

juce::Point<int> Vst3EditorView::getSize()
{
    ViewRect size;
    // When the view refuses, the result is the zero point.
    return view.object->getSize (&size) == kResultTrue ? sizeOf (size) : juce::Point<int>();
}

juce::Point<int> Vst3EditorView::checkSizeConstraint (juce::Point<int> wanted)
{
    ViewRect size (0, 0, wanted.x, wanted.y);
    // The view may change the rectangle in place, and that changed size is returned. A refusal
    // gives the zero point.
    return view.object->checkSizeConstraint (&size) == kResultTrue ? sizeOf (size) : juce::Point<int>();
}

bool Vst3EditorView::setContentScaleFactor (float scale)
{
    Released<IPlugViewContentScaleSupport> scaling;

    // The result is false when the view lacks the interface or refuses the scale. The interface is
    // released on return.
    return view.object->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling.object)) == kResultOk
        && scaling.object->setContentScaleFactor (scale) == kResultTrue;
}

tresult PLUGIN_API Vst3EditorView::resizeView (IPlugView* resized, ViewRect* newSize)
{
    // Requests for any view other than this one are rejected.
    if (resized != view.object || newSize == nullptr)
        return kInvalidArgument;

    resizeWindow (*newSize);
    return view.object->onSize (newSize);
}

tresult PLUGIN_API Vst3EditorView::queryInterface (const TUID iid, void** object)
{
    // The run loop is the only interface offered, and every other id gets null.
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
    {
        *object = &runLoop;
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}

bool Vst3EditorView::showsThePlugInsWindow()
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (xDisplay (display), window, &root, &parent, &children, &count) == 0)
        return false;

    bool shows = false;

    // The result is true once any child of the host's window is viewable.
    for (unsigned int i = 0; i < count && ! shows; ++i)
    {
        XWindowAttributes attributes;
        shows = XGetWindowAttributes (xDisplay (display), children[i], &attributes) != 0 && attributes.map_state == IsViewable;
    }

    if (children != nullptr)
        XFree (children);

    return shows;
}

void Vst3EditorView::resizeWindow (const ViewRect& size)
{
    XResizeWindow (xDisplay (display), window, (unsigned int) size.getWidth(), (unsigned int) size.getHeight());
    // The sync puts the new size in place on the server before the view is told of it with onSize.
    XSync (xDisplay (display), False);
}

} // namespace klvtest
