#pragma once

#include "editor/scene/AtlasCells.h"
#include "editor/scene/GLSceneState.h"
#include "editor/scene/ModelMesh.h"
#include "editor/scene/OffscreenBuffer.h"
#include "editor/scene/SceneShader.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <optional>
#include <vector>

namespace tessaline
{

/** What the pick pass found under a press: a source, the group handle or nothing (-1),
    and the window depth to drag it in. */
struct PickResult
{
    int pickedIndex = -1;
    float depth = 1.0f;
};

/** Draws the 3-D view from a copy of the scene state: the background, a pick pass into an
    off-screen buffer, the sources with their shadows and the group handle (or the ambisonic
    marker in its wire sphere), and the speakers. Every call runs on the render thread with
    the context active. */
class SceneRenderer
{
public:
    explicit SceneRenderer (juce::OpenGLContext& context, ShaderTexts shaderTexts = ShaderTexts::embedded());
    ~SceneRenderer();

    /** Builds the shader, meshes and atlases. Without a shader (a driver may refuse it), frames
        draw only the background. */
    void initialise (const juce::Image& sourceAtlasImage, const juce::Image& speakerAtlasImage);

    /** Deletes every GL object; initialise builds them again. */
    void release();

    bool hasShader() const noexcept  { return shader != nullptr; }
    const std::vector<std::unique_ptr<ModelMesh>>& getMarkerMeshes() const noexcept  { return markerMeshes; }

    /** Draws one frame at the context's rendering scale. When the state asks for a pick,
        the result, unless the pick buffer could not be made this frame. */
    std::optional<PickResult> render (const GLSceneState& frame, float renderScale);

    /** A copy of an image whose sides are not powers of two, scaled up to the next ones
        (at most 1024); otherwise the image itself. */
    static juce::Image resizeImageToPowerOfTwo (const juce::Image& image);

private:
    void updatePickBuffer (const GLSceneState& frame, float renderScale);
    void drawBackground (const GLSceneState& frame, float renderScale);
    void paintBackground (const juce::Image& picture);
    void renderPass (const GLSceneState& frame, float renderScale, bool offscreen);
    void drawSources (const GLSceneState& frame, bool offscreen);
    void drawShadow (const juce::Vector3D<double>& position);
    void drawSprite (const juce::Matrix3D<float>& model, const AtlasCell& cell);
    void drawAmbisonic (const GLSceneState& frame, bool offscreen);
    void drawSpeakers (const GLSceneState& frame);
    PickResult readPick (const GLSceneState& frame, float renderScale);
    void resetState();

    juce::OpenGLContext& context;
    const ShaderTexts shaderTexts;
    std::unique_ptr<SceneShader> shader;
    std::unique_ptr<ModelMesh> quadMesh, sphereMesh;
    std::vector<std::unique_ptr<ModelMesh>> markerMeshes;
    juce::OpenGLTexture sourceAtlas, speakerAtlas;
    OffscreenBuffer pickBuffer { true };

    // The background picture at the view's size, drawn once and copied into each frame.
    OffscreenBuffer backgroundBuffer { false };
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE (SceneRenderer)
};

} // namespace tessaline
