#pragma once

#include "editor/scene/GLSceneState.h"
#include "editor/scene/SceneRenderer.h"

#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <mutex>

namespace tessaline
{

/** The 3-D view's renderer and mouse surface. The message thread writes the scene state
    and the mouse requests under the state mutex; the render thread copies the state at the
    start of each frame and takes the mutex again only to store a pick. Nothing that can
    call out (parameter writes, script callbacks) runs with the mutex held. */
class GLComponent : public juce::Component,
                    public juce::OpenGLRenderer
{
public:
    /** The atlases are uploaded, and the shader built from its texts, whenever a context is
        created for this renderer. */
    GLComponent (juce::OpenGLContext& context, juce::Image sourceAtlas, juce::Image speakerAtlas,
                 ShaderTexts shaderTexts = ShaderTexts::embedded());

    /** Stops the context from drawing through this renderer if it still does. */
    ~GLComponent() override;

    /** Takes the context from wherever it is attached and draws through it into target. */
    void attachContextTo (juce::Component& target);

    /** After a press, on the message thread. */
    std::function<void (const juce::MouseEvent&)> onMouseDown;

    /** For each drag: the normalised X and Z under the mouse, and whether the press hit a
        source or the handle (when it did not, or its pick is not resolved, the point is 0). */
    std::function<void (const juce::MouseEvent&, juce::Vector3D<double>, bool)> onDrag;

    std::function<void()> onMouseUp;

    /** Changes the shared state under the mutex. */
    template <typename Change>
    void updateSharedState (Change&& change)
    {
        const std::scoped_lock lock (stateMutex);
        change (sharedState);
    }

    GLSceneState getSharedState() const;

    /** Stores a pick of the render thread if it answers the press that is still waiting. */
    void storePick (juce::uint32 pickSequence, const PickResult& pick);

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    juce::OpenGLContext& context;
    const juce::Image sourceAtlasImage, speakerAtlasImage;
    SceneRenderer renderer;   // render thread only

    GLSceneState sharedState;
    mutable std::mutex stateMutex;
    GLSceneState frameState;  // render thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GLComponent)
};

} // namespace tessaline
