#pragma once

#include "support/host/BareVst3Host.h"
#include "support/MessagePump.h"

#include <juce_graphics/juce_graphics.h>

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <chrono>
#include <map>

// The plug-in's editor as a host not built on the framework shows it on Linux (Ardour is
// one): the edit controller connected to the component, the controller's view embedded in
// a window of the host's own on the X display, the host's run loop serving the view, and
// the view's size settled through getSize, checkSizeConstraint and onSize.

namespace klvtest
{
    /** Takes steps until the condition holds, or until the bound passes; true when it held. */
    template <typename Condition, typename Step>
    bool stepUntil (Condition&& condition, Step&& step, int boundMilliseconds = patienceMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            step();
        }

        return true;
    }

    /** A host's run loop: the descriptors and timers a view registers, served on this thread. */
    class HostRunLoop : public Steinberg::Linux::IRunLoop
    {
    public:
        Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler*, Steinberg::Linux::FileDescriptor) override;
        Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler*) override;
        Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval) override;
        Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler*) override;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override  { return Steinberg::kNoInterface; }
        Steinberg::uint32 PLUGIN_API addRef() override   { return 1; }
        Steinberg::uint32 PLUGIN_API release() override  { return 1; }

        /** Serves the descriptors that are ready, waiting for one at most waitMilliseconds,
            then the timers that are due. */
        void runOnce (int waitMilliseconds);

    private:
        struct Timer
        {
            std::chrono::milliseconds interval;
            std::chrono::steady_clock::time_point due;
        };

        std::multimap<Steinberg::Linux::IEventHandler*, int> descriptors;
        std::map<Steinberg::Linux::ITimerHandler*, Timer> timers;
    };

    /** The controller's editor view in a top-level X window of the host's own. Each size the
        view asks for, the host gives its window and confirms with onSize. */
    class Vst3EditorView : public Steinberg::IPlugFrame
    {
    public:
        /** Attached and sized as such a host opens it: the size the view reports once
            attached is given to the window and confirmed with onSize. */
        explicit Vst3EditorView (Vst3Controller& controller);
        ~Vst3EditorView();

        bool isOpen() const noexcept    { return attached; }

        /** The size the window opened at. */
        juce::Point<int> getOpeningSize() const noexcept    { return openedAt; }

        /** The view's size, as the host's window has it. */
        juce::Point<int> getSize();

        /** Whether the X server shows a window of the plug-in's in the host's window, so that
            pointer input there reaches the plug-in: the plug-in maps it on its own connection,
            which it may not have flushed yet when the view is attached and sized. */
        bool showsThePlugInsWindow();

        /** The size the view allows for one the host would like to give it. */
        juce::Point<int> checkSizeConstraint (juce::Point<int> wanted);

        /** The host's scale for the view, as a host on a HiDPI display sets it. */
        bool setContentScaleFactor (float scale);

        /** Serves the view through the host's run loop until the condition holds, or until
            the bound passes; true when it held. */
        template <typename Condition>
        bool runUntil (Condition&& condition, int boundMilliseconds = patienceMilliseconds)
        {
            return stepUntil (std::forward<Condition> (condition), [this] { runLoop.runOnce (5); }, boundMilliseconds);
        }

        Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override   { return 1; }
        Steinberg::uint32 PLUGIN_API release() override  { return 1; }

    private:
        void resizeWindow (const Steinberg::ViewRect& size);

        HostRunLoop runLoop;
        void* display = nullptr;            // the host's own connection to the X server
        unsigned long window = 0;
        Released<Steinberg::IPlugView> view;
        bool attached = false;
        juce::Point<int> openedAt;
    };
}
