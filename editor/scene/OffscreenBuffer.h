#pragma once

#include <juce_opengl/juce_opengl.h>

#include <array>

namespace tessaline
{

/** An off-screen target of the render thread: colour, and depth if asked for. The pick pass
    needs depth so that the nearest piece keeps its colour rather than the last one drawn
    (the framework's frame buffer has none); the background keeps its picture in one. */
class OffscreenBuffer
{
public:
    explicit OffscreenBuffer (bool withDepth);
    ~OffscreenBuffer();

    /** Replaces the buffers; false (and no buffer) when the size is empty or the buffer
        is incomplete. The context must be active. */
    bool initialise (juce::OpenGLContext& context, int width, int height);

    /** Deletes the GL objects; the context must be active. */
    void release();

    bool isValid() const noexcept  { return frameBuffer != 0; }
    juce::Point<int> getSize() const noexcept  { return size; }

    void makeCurrentRenderingTarget();
    void releaseAsRenderingTarget();

    /** RGBA of one pixel, rows from the bottom; zeros when the buffer is not valid. */
    std::array<juce::uint8, 4> readPixel (juce::Point<int> pixel);

    /** Fills the colour with a texture's picture stretched over the whole buffer; the texture's
        first row at the bottom, as the framework uploads an image. */
    void fillFrom (const juce::OpenGLTexture& picture);

    /** Copies the colour, pixel for pixel, to the bottom left of the context's own target. */
    void copyToContextTarget();

private:
    const bool hasDepth;
    juce::OpenGLContext* context = nullptr;
    GLuint frameBuffer = 0, colourBuffer = 0, depthBuffer = 0;
    juce::Point<int> size;

    JUCE_DECLARE_NON_COPYABLE (OffscreenBuffer)
};

} // namespace tessaline
