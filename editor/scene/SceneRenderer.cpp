/*
 * Draws the 3-D scene on the GL render thread from a snapshot of the shared state. Each frame
 * clears, keeps the pick buffer at the frame's pixel size and copies the cached background. With a
 * compiled shader it then runs an offscreen pick pass when one is requested, the visible pass
 * (sources, shadows and handle, or the ambisonic marker) and the speakers. Finally it restores GL
 * state for the framework. The pick pass writes index colours and depth that readPick decodes into
 * a PickResult. initialise and release need the context active, and release must come before
 * destruction.
 */
#include "editor/scene/SceneRenderer.h"

#include "editor/scene/ModelTexts.h"
#include "editor/scene/ScenePicking.h"
#include "editor/scene/SceneProjection.h"

#include <algorithm>

namespace tessaline
{

using namespace juce::gl;

namespace
{
    // This is the fraction of an atlas side taken by one cell; the atlases are square grids of
    // cellsPerSide cells.
    constexpr float cellScale = 1.0f / (float) atlasCells::cellsPerSide;
    constexpr int sphereModel = ModelTexts::numModels - 1;    // the marker's models come before it
    constexpr double floorHeight = -sceneHalfSize, shadowOffset = 0.1;  // on the floor, a little behind
    // Resized textures are capped at 1024 per side, so a 1500-pixel side becomes 1024 rather than
    // 2048.
    constexpr int largestTextureSide = 1024;

    // Texture coordinates as the framework uploads an image: 0 at its bottom.
    juce::Point<float> textureOffsetOf (AtlasCell cell)
    {
        // This is the offset of the cell's lower-left corner. With cellsPerSide 4, column 2 and
        // row 1 give (0.5, 0.25).
        return { (float) cell.column * cellScale, (float) cell.row * cellScale };
    }

    juce::Matrix3D<float> translation (const juce::Vector3D<double>& p)
    {
        return juce::Matrix3D<float>::fromTranslation ({ (float) p.x, (float) p.y, (float) p.z });
    }

    void setMatrix (const SceneShader::Uniforms::Uniform& uniform, const juce::Matrix3D<float>& m)
    {
        // Matrices are uploaded untransposed, in the column-major layout they already have.
        uniform.setMatrix4 (m.mat, 1, GL_FALSE);
    }

    void setFlag (const SceneShader::Uniforms::Uniform& uniform, bool on)
    {
        uniform.set ((GLint) (on ? 1 : 0));
    }

    juce::Matrix3D<float> scaleXY (float factor)
    {
        // Column-major scale of x and y only, leaving depth untouched.
        return { factor, 0, 0, 0,   0, factor, 0, 0,   0, 0, 1, 0,   0, 0, 0, 1 };
    }

    // The binaural head: one large sprite in the middle of the scene, a little above the centre.
    juce::Matrix3D<float> headphoneMatrix()
    {
        return juce::Matrix3D<float>::fromTranslation ({ 0.0f, 0.25f, -0.5f * SceneProjection::depthScale }) * scaleXY (2.5f);
    }
}

SceneRenderer::SceneRenderer (juce::OpenGLContext& contextToUse, ShaderTexts texts)
    : context (contextToUse),
      shaderTexts (std::move (texts))
{
}

SceneRenderer::~SceneRenderer()
{
    // GL objects can only go on the render thread: the owner releases them there.
    jassert (shader == nullptr && ! pickBuffer.isValid() && ! backgroundBuffer.isValid());
}

void SceneRenderer::initialise (const juce::Image& sourceAtlasImage, const juce::Image& speakerAtlasImage)
{
    // Releasing first makes a repeated call replace the previous GL objects rather than add to
    // them.
    release();
    shader = SceneShader::createForContext (context, shaderTexts);

    // If the shader fails to compile, no meshes are built, and render then only clears and copies
    // the background.
    if (shader != nullptr)
    {
        quadMesh = std::make_unique<ModelMesh> (context, ModelTexts::quadText);

        // There is one mesh per marker model, in model order, and drawAmbisonic draws them in that
        // order.
        for (int i = 0; i < sphereModel; ++i)
            markerMeshes.push_back (std::make_unique<ModelMesh> (context, ModelTexts::getModelText (i)));

        sphereMesh = std::make_unique<ModelMesh> (context, ModelTexts::getModelText (sphereModel));
    }

    // The atlases are loaded even without a shader, after being resized to power-of-two sides.
    sourceAtlas.loadImage (resizeImageToPowerOfTwo (sourceAtlasImage));
    speakerAtlas.loadImage (resizeImageToPowerOfTwo (speakerAtlasImage));
}

void SceneRenderer::release()
{
    shader.reset();
    quadMesh.reset();
    sphereMesh.reset();
    markerMeshes.clear();
    sourceAtlas.release();
    speakerAtlas.release();
    pickBuffer.release();
    backgroundBuffer.release();
    // Forgetting the image makes drawBackground repaint on its next call.
    backgroundImage = {};
}

juce::Image SceneRenderer::resizeImageToPowerOfTwo (const juce::Image& image)
{
    const auto w = image.getWidth(), h = image.getHeight();

    // Images already power-of-two in both sides come back unchanged; otherwise 300 x 200 becomes
    // 512 x 256.
    if (juce::isPowerOfTwo (w) && juce::isPowerOfTwo (h))
        return image;

    return image.rescaled (juce::jmin (largestTextureSide, juce::nextPowerOfTwo (w)),
                           juce::jmin (largestTextureSide, juce::nextPowerOfTwo (h)),
                           juce::Graphics::mediumResamplingQuality);
}

std::optional<PickResult> SceneRenderer::render (const GLSceneState& frame, float renderScale)
{
    juce::OpenGLHelpers::clear (juce::Colours::transparentBlack);
    updatePickBuffer (frame, renderScale);
    drawBackground (frame, renderScale);

    std::optional<PickResult> pick;

    if (shader != nullptr)
    {
        // The pick pass runs only while a pick waits. Without a pick buffer it would draw
        // its colours on screen: the pick then waits for a later frame.
        const auto picking = frame.pickRequested && pickBuffer.isValid();

        if (picking)
            renderPass (frame, renderScale, true);

        renderPass (frame, renderScale, false);

        if (picking)
            pick = readPick (frame, renderScale);

        // The speakers are drawn after the visible pass, in its viewport and depth state, and only
        // when a shader exists.
        drawSpeakers (frame);
    }

    resetState();
    return pick;
}

void SceneRenderer::updatePickBuffer (const GLSceneState& frame, float renderScale)
{
    // The size is in physical pixels: a 400 x 300 view at scale 2 needs 800 x 600.
    const juce::Point<int> wanted { (int) (renderScale * frame.width), (int) (renderScale * frame.height) };

    // The buffer is rebuilt only when it is missing or the size changed. A failed initialise
    // leaves it invalid, so render skips picking and the next frame tries again.
    if (! pickBuffer.isValid() || pickBuffer.getSize() != wanted)
        pickBuffer.initialise (context, wanted.x, wanted.y);
}

void SceneRenderer::drawBackground (const GLSceneState& frame, float renderScale)
{
    if (! frame.background.isValid())
        return;

    // Drawing the picture is costly on a software renderer; copying it is not.
    const juce::Point<int> size { juce::roundToInt (renderScale * frame.width), juce::roundToInt (renderScale * frame.height) };

    // The background is repainted when the buffer is missing, the size changed or a different
    // image arrived; otherwise the stored picture is only copied.
    if (! backgroundBuffer.isValid() || backgroundBuffer.getSize() != size || frame.background != backgroundImage)
    {
        backgroundImage = frame.background;

        // On an empty size or an incomplete buffer nothing is drawn this frame. The buffer stays
        // invalid, so the next frame tries again.
        if (! backgroundBuffer.initialise (context, size.x, size.y))
            return;

        paintBackground (backgroundImage);
    }

    backgroundBuffer.copyToContextTarget();
}

// Copied by the frame buffers rather than drawn, so that the room shows without a shader too.
void SceneRenderer::paintBackground (const juce::Image& picture)
{
    // The texture is temporary: uploaded, stretched into the buffer, then freed at once.
    juce::OpenGLTexture texture;
    texture.loadImage (picture);
    backgroundBuffer.fillFrom (texture);
    texture.release();
}

void SceneRenderer::renderPass (const GLSceneState& frame, float renderScale, bool offscreen)
{
    if (offscreen)
    {
        // The pick buffer is cleared to zero, so untouched pixels decode as no pick (-1).
        pickBuffer.makeCurrentRenderingTarget();
        glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        glClear (GL_COLOR_BUFFER_BIT);
    }

    glEnable (GL_DEPTH_TEST);
    // Depth is cleared on every pass, and GL_LESS keeps the nearest sprite at each pixel.
    glClear (GL_DEPTH_BUFFER_BIT);
    glDepthFunc (GL_LESS);
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The source atlas goes on unit 0 and the speaker atlas on unit 1, matching the sampler
    // uniforms set below.
    glActiveTexture (GL_TEXTURE0);
    sourceAtlas.bind();
    glActiveTexture (GL_TEXTURE1);
    speakerAtlas.bind();
    // These wrap settings apply to the texture bound last, the speaker atlas on unit 1.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // A square that follows the width, anchored at the bottom left.
    const auto side = juce::roundToInt (frame.width * renderScale);
    // The viewport is width x width from the bottom left, so part of it lies above a wide view;
    // the picking math measures both axes against the width too.
    glViewport (0, 0, side, side);

    shader->use();
    const auto& u = shader->uniforms;
    setMatrix (u.projectionMatrix, SceneProjection::getProjectionMatrix());
    setMatrix (u.viewMatrix, SceneProjection::getViewMatrix());
    u.packedSourcesTexture.set ((GLint) 0);
    u.packedSpeakersTex.set ((GLint) 1);
    setFlag (u.renderToOffScreen, offscreen);
    setFlag (u.renderSpeakers, false);

    if (isAmbisonicConfig (frame.inputConfig))
        drawAmbisonic (frame, offscreen);
    else
        drawSources (frame, offscreen);

    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);

    if (offscreen)
        pickBuffer.releaseAsRenderingTarget();
}

void SceneRenderer::drawSprite (const juce::Matrix3D<float>& model, const AtlasCell& cell)
{
    const auto& u = shader->uniforms;
    const auto offset = textureOffsetOf (cell);
    setMatrix (u.modelMatrix, model);
    u.uvOffset.set (offset.x, offset.y);
    u.uvScale.set (cellScale);
    shader->draw (*quadMesh);
}

void SceneRenderer::drawSources (const GLSceneState& frame, bool offscreen)
{
    const auto& u = shader->uniforms;
    const auto cells = sourceAtlasCells (frame.inputConfig);

    // The positions may still be those of the previous input configuration.
    const auto count = std::min ({ frame.sourcePositions.size(), frame.inputSpeakerKinds.size(), cells.size() });

    for (size_t i = 0; i < count; ++i)
    {
        const auto& position = frame.sourcePositions[i];

        if (! offscreen)
            drawShadow (position);

        // LFE channels are drawn without bloom.
        u.bloomPower.set (isLfe (frame.inputSpeakerKinds[i]) ? 0.0f : 1.0f);
        // The shader receives the source's index; decodePickedIndex reads it back from the pick
        // pixel.
        u.index.set ((GLint) i);
        setFlag (u.renderSources, true);
        drawSprite (translation (position), cells[i]);
        setFlag (u.renderSources, false);
    }

    setFlag (u.renderHandle, true);
    drawSprite (translation (frame.groupPosition), atlasCells::groupHandle);
    setFlag (u.renderHandle, false);

    // Shadows are drawn only in the visible pass, so a press never picks a shadow. The handle's
    // shadow comes after the handle.
    if (! offscreen)
        drawShadow (frame.groupPosition);
}

void SceneRenderer::drawShadow (const juce::Vector3D<double>& position)
{
    const auto& u = shader->uniforms;
    setFlag (u.renderShadow, true);
    // The shadow lies on the floor at height -3, 0.1 further from the camera in depth than the
    // item.
    drawSprite (translation ({ position.x, floorHeight, position.z - shadowOffset }), atlasCells::shadow);
    setFlag (u.renderShadow, false);
}

void SceneRenderer::drawAmbisonic (const GLSceneState& frame, bool offscreen)
{
    const auto& u = shader->uniforms;
    // Back faces are culled for the solid marker meshes; the state is switched off again at the
    // end.
    glEnable (GL_CULL_FACE);
    glCullFace (GL_BACK);

    setMatrix (u.modelMatrix, SceneProjection::getMarkerModelMatrix (frame.rotation));
    setFlag (u.renderAmbisonic, true);

    if (offscreen)
    {
        // In the pick pass the marker is a single quad with the marker's matrix, standing in for
        // all the meshes.
        shader->draw (*quadMesh);
    }
    else
    {
        glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);

        for (const auto& mesh : markerMeshes)
            shader->draw (*mesh);

        glDisable (GL_CULL_FACE);
        // The sphere is drawn as lines with culling off, so its back lines show as well; fill mode
        // returns right after.
        glPolygonMode (GL_FRONT_AND_BACK, GL_LINE);
        shader->draw (*sphereMesh);
        glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
    }

    setFlag (u.renderAmbisonic, false);
    glDisable (GL_CULL_FACE);
}

void SceneRenderer::drawSpeakers (const GLSceneState& frame)
{
    // An ambisonic output draws nothing, a binaural one draws the single headphone sprite, and a
    // speaker layout draws one sprite per position.
    if (isAmbisonicConfig (frame.outputConfig))
        return;

    const auto& u = shader->uniforms;
    setFlag (u.renderSpeakers, true);

    if (isBinauralConfig (frame.outputConfig))
    {
        drawSprite (headphoneMatrix(), atlasCells::headphone);
    }
    else
    {
        const auto cells = speakerAtlasCells (frame.outputConfig);
        // The shorter of the two lists bounds the loop.
        const auto count = std::min (frame.speakerPositions.size(), cells.size());

        for (size_t i = 0; i < count; ++i)
            drawSprite (translation (SceneProjection::speakerToView (frame.speakerPositions[i])), cells[i]);
    }

    setFlag (u.renderSpeakers, false);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
}

PickResult SceneRenderer::readPick (const GLSceneState& frame, float renderScale)
{
    // The mouse position becomes a buffer pixel, with rows from the bottom, clamped inside the
    // buffer.
    const auto pixel = ScenePicking::getPickPixel (frame.mousePosition, frame.height, renderScale, pickBuffer.getSize());
    const auto rgba = pickBuffer.readPixel (pixel);

    PickResult result;
    result.pickedIndex = ScenePicking::decodePickedIndex (rgba[0], rgba[1]);

    // On no pick (-1), no depth is read and the result keeps its default depth.
    if (result.pickedIndex < 0)
        return result;

    // This is the window depth of the picked pixel, 0 near to 1 far; screenToPlane uses it to
    // place the drag.
    glReadPixels (pixel.x, pixel.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &result.depth);

    // A press on a sprite's transparent corner sees the far plane: take the sprite's own
    // depth, or the drag would jump towards the front.
    if (result.depth >= 1.0f)
    {
        const auto index = (size_t) result.pickedIndex;

        // The fallback depth comes from the handle's position or the picked source's position. An
        // index past the list keeps the far depth.
        if (result.pickedIndex == ScenePicking::handleIndex)
            result.depth = SceneProjection::getWindowDepth (frame.groupPosition);
        else if (index < frame.sourcePositions.size())
            result.depth = SceneProjection::getWindowDepth (frame.sourcePositions[index]);
    }

    return result;
}

// The framework draws its component overlay after the frame with its own state.
void SceneRenderer::resetState()
{
    // Each state the passes changed returns to its default: depth test, culling and blending off,
    // fill mode, no texture on units 0 and 1, and no program.
    glDisable (GL_DEPTH_TEST);
    glDisable (GL_CULL_FACE);
    glDisable (GL_BLEND);
    glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
    glActiveTexture (GL_TEXTURE1);
    glBindTexture (GL_TEXTURE_2D, 0);
    glActiveTexture (GL_TEXTURE0);
    glBindTexture (GL_TEXTURE_2D, 0);
    glUseProgram (0);
}

} // namespace tessaline
