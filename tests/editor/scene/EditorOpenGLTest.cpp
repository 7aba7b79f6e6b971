#include "support/editor/EditorFixture.h"

#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"

#include <atomic>

using namespace tessaline;

namespace
{
    constexpr double shortestFrameMs = 1000.0 / 30.0;

    /** What a view that holds the editor's OpenGL context saw. */
    struct ContextRecord
    {
        std::atomic<int> frames { 0 };
        std::atomic<bool> destroying { false };
        std::atomic<bool> closedWhileDestroying { false };
    };

    /** Stands in for the 3-D view and the modal view: it takes the editor's context on
        creation, renders with it and gives it up when it goes, as those views do. */
    class ContextHolder : public trellis::View, private juce::OpenGLRenderer
    {
    public:
        ContextHolder (juce::OpenGLContext& contextToHold, ContextRecord& recordToKeep)
            : context (contextToHold), record (recordToKeep)
        {
            if (context.isAttached())
                context.detach();

            context.setRenderer (this);
            context.attachTo (*this);
        }

        ~ContextHolder() override
        {
            record.destroying = true;

            if (context.getTargetComponent() == this)
                context.detach();
        }

    private:
        void newOpenGLContextCreated() override {}

        void renderOpenGL() override
        {
            juce::OpenGLHelpers::clear (juce::Colours::darkcyan);
            ++record.frames;
        }

        void openGLContextClosing() override
        {
            record.closedWhileDestroying = record.destroying.load();
        }

        juce::OpenGLContext& context;
        ContextRecord& record;
    };

    /** The editor on the screen of a private X server, as a host shows it. */
    class EditorOpenGL : public klvtest::EditorFixture
    {
    protected:
        // Made before the framework first connects to a display, and gone only when the
        // process ends, after the framework has let go of it.
        static void SetUpTestSuite()
        {
            display = std::make_unique<klvtest::PrivateDisplay>();
            display->makeCurrent();
        }

        void SetUp() override
        {
            ASSERT_FALSE (display->getName().isEmpty()) << "no private X server (is Xvfb installed?)";
            editor = open();
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        /** Registers a view type that holds the editor's context, and has the script make one. */
        void showContextHolder (const juce::String& typeName, ContextRecord& record)
        {
            auto& held = *editor;
            editor->root.getViewRegistry().registerViewType (typeName, [&held, &record]
            {
                auto view = std::make_unique<ContextHolder> (held.openGLContext, record);
                auto node = std::make_unique<trellis::ShadowView> (view.get());
                return std::make_pair<std::unique_ptr<trellis::View>, std::unique_ptr<trellis::ShadowView>> (std::move (view), std::move (node));
            });

            eval (*editor, "(function (N) {"
                           "  var id = N.createViewInstance('" + typeName + "');"
                           "  N.setViewProperty(id, 'position', 'absolute');"
                           "  N.setViewProperty(id, 'width', '50%');"
                           "  N.setViewProperty(id, 'height', '50%');"
                           "  N.addChild(N.getRootInstanceId(), id);"
                           "})(__TrellisNative__)");
        }

        static bool pumpUntilFrames (const ContextRecord& record, int frames)
        {
            for (int i = 0; i < 1000 && record.frames < frames; ++i)
                klvtest::pumpMessages (10);

            return record.frames >= frames;
        }

        inline static std::unique_ptr<klvtest::PrivateDisplay> display;

        // What the views that hold the context saw: kept until the editor and its views are gone.
        ContextRecord view3d, modal;
        std::unique_ptr<KelvaneAudioProcessorEditor> editor;
    };
}

TEST_F (EditorOpenGL, theContextRendersContinuouslyAtMostThirtyFramesASecond)
{
    showContextHolder ("RightPanAreaView", view3d);
    ASSERT_TRUE (pumpUntilFrames (view3d, 3)) << "the context never rendered";

    // Each round of frames lasts at least 1/30 s, whatever the swap does: this bound holds
    // however busy the machine is.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto framesBefore = view3d.frames.load();
    klvtest::pumpMessages (500);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    const auto frames = view3d.frames - framesBefore;

    EXPECT_GT (frames, 0);
    EXPECT_LE (frames, (int) (elapsed / shortestFrameMs) + 2) << frames << " frames in " << elapsed << " ms";
}

TEST_F (EditorOpenGL, theContextOutlivesTheViewsThatHoldItWhenTheEditorCloses)
{
    showContextHolder ("RightPanAreaView", view3d);
    ASSERT_TRUE (pumpUntilFrames (view3d, 2));

    // The modal view, made last, takes the context over.
    showContextHolder ("ModalView", modal);
    ASSERT_TRUE (pumpUntilFrames (modal, 2));

    editor.reset();

    EXPECT_TRUE (modal.closedWhileDestroying) << "the context closed before the view that held it went";
}

TEST_F (EditorOpenGL, closingWithTheThreeDimensionalViewAloneIsClean)
{
    showContextHolder ("RightPanAreaView", view3d);
    ASSERT_TRUE (pumpUntilFrames (view3d, 2));

    editor.reset();

    EXPECT_TRUE (view3d.closedWhileDestroying) << "the context closed before the view that held it went";
}

TEST_F (EditorOpenGL, drawsNoFrameOffTheScreenAndDrawsAgainWhenBack)
{
    // As a host holds the editor: in a window of its own, which it hides to close the plug-in window.
    juce::Component host;
    host.setBounds (editor->getBounds());
    host.addToDesktop (0);
    host.setVisible (true);
    editor->removeFromDesktop();
    editor->addToDesktop (0, host.getPeer()->getNativeHandle());
    showContextHolder ("RightPanAreaView", view3d);
    ASSERT_TRUE (pumpUntilFrames (view3d, 2));

    const auto pumpUntil = [] (auto&& condition)
    {
        return klvtest::pumpMessagesUntil (condition, klvtest::patienceMilliseconds, 10);
    };

    struct Case { const char* what; juce::Component& hidden; };
    const Case cases[] = { { "the host's window hidden", host }, { "the editor hidden", *editor } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.hidden.setVisible (false);
        ASSERT_TRUE (pumpUntil ([&] { return ! editor->onScreen.isOnScreen(); })) << "the editor never noticed";

        // Leaving the screen may ask for one last frame.
        const auto framesWhenNoticed = view3d.frames.load();
        klvtest::pumpMessages (500);
        EXPECT_LE (view3d.frames - framesWhenNoticed, 1) << "frames drawn while nobody could see them";

        c.hidden.setVisible (true);
        ASSERT_TRUE (pumpUntil ([&] { return editor->onScreen.isOnScreen(); })) << "the editor never noticed";

        // Continuously again, not only the frame a change of visibility asks for.
        const auto framesWhenBack = view3d.frames.load();
        EXPECT_TRUE (pumpUntil ([&] { return view3d.frames > framesWhenBack + 3; })) << "no frames once shown again";
    }

    // The editor's window goes before the host's that holds it.
    editor.reset();
}
