/*
 * Wraps a framebuffer with a colour render buffer and an optional depth render buffer. It is used
 * to draw off screen, read single pixels back and copy the result to the context's own target.
 * initialise must run with the context current before the other calls, which use the context and
 * size it stores. release must run on the render thread before destruction. Every call that binds
 * this framebuffer binds the context's framebuffer again before it returns.
 */
#include "editor/scene/OffscreenBuffer.h"

namespace tessaline
{

using namespace juce::gl;

OffscreenBuffer::OffscreenBuffer (bool withDepth)
    : hasDepth (withDepth)
{
}

OffscreenBuffer::~OffscreenBuffer()
{
    // The owner releases the buffers on the render thread before it goes.
    jassert (! isValid());
}

bool OffscreenBuffer::initialise (juce::OpenGLContext& contextToUse, int width, int height)
{
    // Re-initialising at a new size first frees the old buffers; a zero or negative size leaves
    // the buffer released.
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

    // 8-bit RGBA colour, plus a 24-bit depth buffer only when it was asked for.
    attach (colourBuffer, GL_RGBA8, GL_COLOR_ATTACHMENT0);

    if (hasDepth)
        attach (depthBuffer, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);

    glBindRenderbuffer (GL_RENDERBUFFER, 0);

    // Completeness is checked while this framebuffer is still bound; an incomplete one is freed
    // and false is returned.
    const auto complete = glCheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    releaseAsRenderingTarget();

    if (! complete)
        release();

    return complete;
}

void OffscreenBuffer::release()
{
    if (colourBuffer != 0)  glDeleteRenderbuffers (1, &colourBuffer);
    if (depthBuffer != 0)   glDeleteRenderbuffers (1, &depthBuffer);
    if (frameBuffer != 0)   glDeleteFramebuffers (1, &frameBuffer);

    // Zeroed handles make a second release call do nothing.
    frameBuffer = colourBuffer = depthBuffer = 0;
    size = {};
}

void OffscreenBuffer::makeCurrentRenderingTarget()
{
    glBindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
}

void OffscreenBuffer::releaseAsRenderingTarget()
{
    // Binds the context's own framebuffer rather than 0, because the context may draw through a
    // framebuffer of its own.
    glBindFramebuffer (GL_FRAMEBUFFER, context->getFrameBufferID());
}

std::array<juce::uint8, 4> OffscreenBuffer::readPixel (juce::Point<int> pixel)
{
    std::array<juce::uint8, 4> rgba {};

    // A released buffer reads as four zeros.
    if (! isValid())
        return rgba;

    makeCurrentRenderingTarget();
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    // The pixel is in GL window coordinates, counted from the bottom left.
    glReadPixels (pixel.x, pixel.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    releaseAsRenderingTarget();
    return rgba;
}

void OffscreenBuffer::fillFrom (const juce::OpenGLTexture& picture)
{
    GLuint pictureBuffer = 0;
    // A temporary read framebuffer wraps the texture so it can be blitted; the picture is
    // stretched to this buffer's size with linear filtering.
    glGenFramebuffers (1, &pictureBuffer);
    glBindFramebuffer (GL_READ_FRAMEBUFFER, pictureBuffer);
    glFramebufferTexture2D (GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.getTextureID(), 0);
    glBindFramebuffer (GL_DRAW_FRAMEBUFFER, frameBuffer);
    glBlitFramebuffer (0, 0, picture.getWidth(), picture.getHeight(), 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    releaseAsRenderingTarget();
    glDeleteFramebuffers (1, &pictureBuffer);
}

void OffscreenBuffer::copyToContextTarget()
{
    glBindFramebuffer (GL_READ_FRAMEBUFFER, frameBuffer);
    glBindFramebuffer (GL_DRAW_FRAMEBUFFER, context->getFrameBufferID());
    // The source and target rectangles are the same size and filtering is nearest, so pixels copy
    // one to one; only colour is copied.
    glBlitFramebuffer (0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    releaseAsRenderingTarget();
}

} // namespace tessaline
