/*
 * Owns an offscreen framebuffer with an RGBA8 colour and a 24-bit depth renderbuffer, and reads
 * single pixels back from it. initialise builds it for a size, readPixel binds it, reads one pixel
 * and binds the context's own framebuffer again, and release frees it. All of these make GL calls,
 * so they run with the context current.
 */
#include "editor/PickFrameBuffer.h"

namespace tessaline
{

using namespace juce::gl;

PickFrameBuffer::~PickFrameBuffer()
{
    // The owner releases the buffer on the render thread before it goes.
    jassert (! isValid());
}

bool PickFrameBuffer::initialise (juce::OpenGLContext& contextToUse, int width, int height)
{
    // Re-initialising first frees the previous buffers.
    release();

    if (width <= 0 || height <= 0)
        return false;

    context = &contextToUse;
    size = { width, height };

    glGenFramebuffers (1, &frameBuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, frameBuffer);

    const auto attach = [&] (GLuint& renderBuffer, GLenum format, GLenum attachment)
    {
        glGenRenderbuffers (1, &renderBuffer);
        glBindRenderbuffer (GL_RENDERBUFFER, renderBuffer);
        glRenderbufferStorage (GL_RENDERBUFFER, format, width, height);
        glFramebufferRenderbuffer (GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderBuffer);
    };

    attach (colourBuffer, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    attach (depthBuffer, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    glBindRenderbuffer (GL_RENDERBUFFER, 0);

    const auto complete = glCheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Binds the context's framebuffer back whether or not the completeness check passed.
    releaseAsRenderingTarget();

    if (! complete)
        release();

    return complete;
}

void PickFrameBuffer::release()
{
    if (colourBuffer != 0)  glDeleteRenderbuffers (1, &colourBuffer);
    if (depthBuffer != 0)   glDeleteRenderbuffers (1, &depthBuffer);
    if (frameBuffer != 0)   glDeleteFramebuffers (1, &frameBuffer);

    // Zeroed handles let a second release skip the deletes.
    frameBuffer = colourBuffer = depthBuffer = 0;
    size = {};
}

void PickFrameBuffer::makeCurrentRenderingTarget()
{
    glBindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
}

void PickFrameBuffer::releaseAsRenderingTarget()
{
    glBindFramebuffer (GL_FRAMEBUFFER, context->getFrameBufferID());
}

std::array<juce::uint8, 4> PickFrameBuffer::readPixel (juce::Point<int> pixel)
{
    std::array<juce::uint8, 4> rgba {};

    if (! isValid())
        return rgba;

    makeCurrentRenderingTarget();
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    // GL counts pixel rows from the bottom, so pixel.y is measured up from the buffer's lower
    // edge.
    glReadPixels (pixel.x, pixel.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    releaseAsRenderingTarget();
    return rgba;
}

} // namespace tessaline
