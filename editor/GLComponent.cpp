#include "editor/GLComponent.h"

#include "editor/ScenePicking.h"

#include <map>

namespace tessaline
{

namespace
{
    /** Which renderer each context draws through. The framework does not say, and views
        hand the editor's one context over among themselves: a view created to replace
        another takes the context before the old one is destroyed. */
    class RendererClaims
    {
    public:
        static RendererClaims& getInstance()
        {
            static RendererClaims claims;
            return claims;
        }

        void claim (juce::OpenGLContext& context, juce::OpenGLRenderer& renderer)
        {
            const std::scoped_lock lock (mutex);
            renderers[&context] = &renderer;
        }

        /** Forgets the claim and returns true if the renderer still holds the context. */
        bool release (juce::OpenGLContext& context, juce::OpenGLRenderer& renderer)
        {
            const std::scoped_lock lock (mutex);
            const auto found = renderers.find (&context);

            if (found == renderers.end() || found->second != &renderer)
                return false;

            renderers.erase (found);
            return true;
        }

    private:
        std::mutex mutex;
        std::map<juce::OpenGLContext*, juce::OpenGLRenderer*> renderers;
    };
}

GLComponent::GLComponent (juce::OpenGLContext& contextToUse, juce::Image sourceAtlas, juce::Image speakerAtlas)
    : context (contextToUse),
      sourceAtlasImage (std::move (sourceAtlas)),
      speakerAtlasImage (std::move (speakerAtlas)),
      renderer (contextToUse)
{
}

GLComponent::~GLComponent()
{
    // The framework calls openGLContextClosing on the render thread before detach returns.
    if (RendererClaims::getInstance().release (context, *this))
    {
        context.detach();
        context.setRenderer (nullptr);
    }
}

void GLComponent::attachContextTo (juce::Component& target)
{
    context.detach();
    context.setRenderer (this);
    RendererClaims::getInstance().claim (context, *this);
    context.attachTo (target);
}

GLSceneState GLComponent::getSharedState() const
{
    const std::scoped_lock lock (stateMutex);
    return sharedState;
}

void GLComponent::storePick (juce::uint32 pickSequence, const PickResult& pick)
{
    const std::scoped_lock lock (stateMutex);

    // A release, or a newer press, makes this answer stale.
    if (! sharedState.pickRequested || sharedState.pickSequence != pickSequence)
        return;

    sharedState.pickedIndex = pick.pickedIndex;
    sharedState.dragActive = pick.pickedIndex >= 0;
    sharedState.pickDepth = pick.depth;
    sharedState.pickRequested = false;
}

void GLComponent::newOpenGLContextCreated()
{
    renderer.initialise (sourceAtlasImage, speakerAtlasImage);
}

void GLComponent::renderOpenGL()
{
    {
        const std::scoped_lock lock (stateMutex);
        frameState = sharedState;
    }

    if (const auto pick = renderer.render (frameState, (float) context.getRenderingScale()))
        storePick (frameState.pickSequence, *pick);
}

void GLComponent::openGLContextClosing()
{
    renderer.release();
}

void GLComponent::mouseDown (const juce::MouseEvent& e)
{
    updateSharedState ([&] (GLSceneState& s)
    {
        s.mousePosition = e.position;
        s.pickRequested = true;
        s.pickedIndex = -1;
        s.dragActive = false;
        ++s.pickSequence;
    });

    if (onMouseDown != nullptr)
        onMouseDown (e);
}

void GLComponent::mouseDrag (const juce::MouseEvent& e)
{
    juce::Vector3D<double> point;
    auto hit = false;

    updateSharedState ([&] (GLSceneState& s)
    {
        s.mousePosition = e.position;

        // Drags before the pick is resolved, or after a miss, have no point to follow.
        if (s.pickedIndex >= 0)
        {
            point = ScenePicking::screenToPlane (s.width, s.height, s.mousePosition, s.pickDepth, s.pickedIndex,
                                                 s.sourcePositions, s.groupPosition);
            hit = s.dragActive;
        }
    });

    if (onDrag != nullptr)
        onDrag (e, point, hit);
}

void GLComponent::mouseUp (const juce::MouseEvent&)
{
    updateSharedState ([] (GLSceneState& s)
    {
        s.dragActive = false;
        s.pickedIndex = -1;
        s.pickRequested = false;
    });

    if (onMouseUp != nullptr)
        onMouseUp();
}

} // namespace tessaline
