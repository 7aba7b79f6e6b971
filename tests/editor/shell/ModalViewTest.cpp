#include "support/editor/DesktopInput.h"
#include "editor/shell/ModalView.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace tessaline;

namespace
{
    /** Stands for the 3-D view's renderer: it counts its frames, and those after the modal's. */
    struct SceneRenderer : juce::OpenGLRenderer
    {
        void newOpenGLContextCreated() override {}
        void openGLContextClosing() override {}

        void renderOpenGL() override
        {
            ++frames;

            if (modalDrawn)
                ++framesOverTheModal;

            juce::OpenGLHelpers::clear (juce::Colours::darkblue);
        }

        std::atomic<int> frames { 0 }, framesOverTheModal { 0 };
        std::atomic<bool> modalDrawn { false };
    };

    /** Stands for the 3-D view: it renders through the editor's context. */
    struct SceneView : juce::Component
    {
        SceneView (juce::OpenGLContext& context, SceneRenderer& renderer)
        {
            context.setRenderer (&renderer);
            context.attachTo (*this);
        }
    };

    struct DrawnModal : ModalView
    {
        DrawnModal (juce::ValueTree& tree, juce::OpenGLContext& context, SceneRenderer& sceneRenderer)
            : ModalView (tree, context), scene (sceneRenderer) {}

        void paint (juce::Graphics& g) override
        {
            ModalView::paint (g);
            scene.modalDrawn = true;
            ++paints;
        }

        SceneRenderer& scene;
        std::atomic<int> paints { 0 };
    };
}

// Freed memory is overwritten in these tests (MALLOC_PERTURB_): a context that touched its
// previous renderer or component after the modal went would misbehave here.
TEST (ModalView, takesTheContextOverTheSceneWithoutItsRendererAndLetsItGo)
{
    juce::OpenGLContext context;   // the editor's: it outlives every view
    context.setContinuousRepainting (true);
    SceneRenderer renderer;
    juce::ValueTree configState ("ConfigState");

    juce::Component window;
    window.setBounds (0, 0, 300, 200);
    auto scene = std::make_unique<SceneView> (context, renderer);
    scene->setBounds (window.getLocalBounds());
    window.addAndMakeVisible (*scene);
    klvtest::DesktopInput shown (window);
    ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return renderer.frames > 2; })) << "the scene never rendered";

    auto modal = std::make_unique<DrawnModal> (configState, context, renderer);
    modal->setBounds (window.getLocalBounds());
    window.addAndMakeVisible (*modal);
    ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return modal->paints > 0; })) << "the modal was never drawn";

    for (int frame = 2; frame <= 4; ++frame)   // a few frames more, each painted through the context
    {
        modal->repaint();
        ASSERT_TRUE (klvtest::pumpMessagesUntil ([&] { return modal->paints >= frame; })) << "the modal was drawn only once";
    }

    EXPECT_EQ (context.getTargetComponent(), modal.get());
    EXPECT_EQ (renderer.framesOverTheModal, 0);

    modal.reset();
    EXPECT_FALSE (context.isAttached());
    EXPECT_EQ (context.getTargetComponent(), nullptr);

    scene.reset();   // the scene goes after the modal, the context after both
}
