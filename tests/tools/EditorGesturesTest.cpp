// The editor's change gestures as a host records them through its component handler: a
// drag that the editor's closing or a restored layout cuts short still ends every gesture it
// began, and nothing is written outside one. The mouse is the X server's, moved by xdotool.

#include "support/host/BareVst3View.h"
#include "support/host/EditRecorder.h"
#include "support/host/HostedState.h"
#include "support/host/SharedPrivateDisplay.h"

#include <gtest/gtest.h>

using namespace klvtest;

namespace
{
    constexpr int width = 2, blockSize = 512;

    /** Runs xdotool with the given arguments while the view is served, until it has finished. */
    bool xdotool (Vst3EditorView& view, const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        auto command = arguments;
        command.insert (0, "xdotool");
        return process.start (command) && view.runUntil ([&] { return ! process.isRunning(); }) && process.getExitCode() == 0;
    }

    juce::StringArray moveTo (juce::Point<int> p)  { return { "mousemove", "--sync", juce::String (p.x), juce::String (p.y) }; }

    // Points in the basic layout at 1030 x 658, the window at the screen's top left.
    const struct { const char* name; juce::Point<int> press; } editingViews[] {
        { "X label", { 559, 558 } },
        { "azimuth label", { 138, 557 } },
        { "gain handle", { 922, 186 } },
        { "3-D view", { 697, 190 } },
        { "2-D view's handle", { 332, 190 } },
    };

    enum class CutShortBy { closingTheEditor, restoringTheOtherLayout };
}

TEST (EditorGestures, aDragCutShortByTheEditorClosingOrARestoredLayoutEndsEveryGestureItBegan)
{
    useThePrivateDisplay();

    for (const auto cut : { CutShortBy::closingTheEditor, CutShortBy::restoringTheOtherLayout })
    {
        for (const auto& v : editingViews)
        {
            SCOPED_TRACE (juce::String (v.name) + (cut == CutShortBy::closingTheEditor ? ", closing" : ", restoring"));
            EditRecorder host;
            Vst3Instance instance (width, width, blockSize);
            Vst3Controller controller (instance);
            ASSERT_TRUE (instance.ready && controller.ready);
            controller.controller.object->setComponentHandler (&host);
            const auto advanced = [&]
            {
                const auto saved = HostedState::ofComponentState (instance.getState());
                return saved.componentStateWith (withSettings (saved.block, true, false));
            }();

            auto view = std::make_unique<Vst3EditorView> (controller);
            ASSERT_TRUE (view->isOpen());
            ASSERT_TRUE (view->runUntil ([&] { return view->getSize() == juce::Point<int> (1030, 658) && view->showsThePlugInsWindow(); }));

            auto moves = moveTo (v.press);
            moves.addArray ({ "mousedown", "1" });
            moves.addArray (moveTo (v.press + juce::Point<int> (10, -10)));
            moves.addArray (moveTo (v.press + juce::Point<int> (25, -25)));

            // The release of the previous case went to no window of the plug-in's: this press
            // must still be a press of its own.
            ASSERT_TRUE (xdotool (*view, moves));
            ASSERT_TRUE (view->runUntil ([&] { return host.gesturesBegun() > 0; })) << "the press reaches the host";
            EXPECT_FALSE (host.allGesturesEnded()) << "the drag is still under way";

            if (cut == CutShortBy::closingTheEditor)
            {
                view.reset();
                EXPECT_TRUE (host.allGesturesEnded());
                juce::ChildProcess release;
                release.start (juce::StringArray { "xdotool", "mouseup", "1" });
                release.waitForProcessToFinish (patienceMilliseconds);
            }
            else
            {
                ASSERT_TRUE (instance.setState (advanced));
                ASSERT_TRUE (view->runUntil ([&] { return view->getSize() == juce::Point<int> (1407, 853); }));
                ASSERT_TRUE (xdotool (*view, { "mouseup", "1" }));
                EXPECT_TRUE (view->runUntil ([&] { return host.allGesturesEnded(); }));
            }

            EXPECT_EQ (host.valuesPerformedOutsideGestures(), 0);
            view.reset();
            controller.controller.object->setComponentHandler (nullptr);
        }
    }
}
