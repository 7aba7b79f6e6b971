/*
 * Links the view's mouse handling on the message thread with the renderer on the render thread
 * through one mutex-guarded scene state. A press bumps the pick sequence and requests a pick. The
 * next frame copies the state and renders, and storePick keeps the renderer's answer only if that
 * press is still the one waiting. Drags then turn the mouse position into a point using the stored
 * pick depth, and a release clears the pick. GL resources are made and freed only in the context
 * callbacks.
 */
#include "editor/scene/GLComponent.h"

#include "editor/scene/ScenePicking.h"

namespace tessaline
{

GLComponent::GLComponent (juce::OpenGLContext& contextToUse, juce::Image sourceAtlas, juce::Image speakerAtlas,
                          ShaderTexts shaderTexts)
    : context (contextToUse),
      sourceAtlasImage (std::move (sourceAtlas)),
      speakerAtlasImage (std::move (speakerAtlas)),
      renderer (contextToUse, std::move (shaderTexts))
{
}

GLComponent::~GLComponent()
{
    // A view made to replace this one may hold the context already: leave it alone then.
    // The framework calls openGLContextClosing on the render thread before detach returns.
    if (context.getRenderer() == this)
    {
        context.detach();
        context.setRenderer (nullptr);
    }
}

void GLComponent::attachContextTo (juce::Component& target)
{
    // Detaching first frees the context from any earlier target; the renderer is set before
    // attaching, so the context that attachTo creates draws through this component.
    context.detach();
    context.setRenderer (this);
    context.attachTo (target);
}

GLSceneState GLComponent::getSharedState() const
{
    // Returns a copy, so callers read it without holding the lock.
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
    // A pick index of -1 is a miss, so a drag is active only when the press hit a source or the
    // group handle (index 100).
    sharedState.dragActive = pick.pickedIndex >= 0;
    sharedState.pickDepth = pick.depth;
    // Clearing the request stops later frames from picking again for the same press.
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
        // Only the copy is done under the lock, so the message thread waits for the copy and not
        // for the whole frame.
        frameState = sharedState;
    }

    // A release or a newer press can arrive while the frame draws, so storePick locks again and
    // checks the sequence before keeping the answer.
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
        // A new number for each press lets storePick drop an answer to an earlier press that is
        // still in flight.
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
            // Both values are written under the lock and read after it, so the callback runs with
            // the mutex free.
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
        // With the request cleared, storePick drops an answer to this press that arrives after the
        // release.
        s.pickRequested = false;
    });

    if (onMouseUp != nullptr)
        onMouseUp();
}

} // namespace tessaline
