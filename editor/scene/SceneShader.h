#pragma once

#include "editor/scene/ModelMesh.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <vector>

namespace tessaline
{

/** The texts of the view's shader program, in the compatibility dialect. */
struct ShaderTexts
{
    juce::String vertex, fragment;

    /** The view's own, embedded in the library. */
    static ShaderTexts embedded();
};

/** The 3-D view's linked shader program with its uniforms, and the binding of the mesh
    vertex layout to the attributes the program has. */
class SceneShader
{
public:
    /** Null when the texts do not compile or link. The context must be active. */
    static std::unique_ptr<SceneShader> create (juce::OpenGLContext& context, const juce::String& vertexCode, const juce::String& fragmentCode);

    /** The texts as the framework rewrites them for the context's version. */
    static std::unique_ptr<SceneShader> createForContext (juce::OpenGLContext& context, const ShaderTexts& texts);

    void use() const  { program->use(); }

    /** Draws the triangles of every shape of the mesh. */
    void draw (const ModelMesh& mesh) const;

    struct Uniforms
    {
        explicit Uniforms (const juce::OpenGLShaderProgram& program);

        using Uniform = juce::OpenGLShaderProgram::Uniform;
        Uniform projectionMatrix, viewMatrix, modelMatrix, packedSourcesTexture, index, renderToOffScreen,
                renderShadow, renderSpeakers, packedSpeakersTex, uvOffset, uvScale, renderHandle,
                renderSources, bloomPower, renderAmbisonic;
    };

    const Uniforms uniforms;

private:
    struct Attribute
    {
        GLuint location;
        GLint numFloats;
        size_t byteOffset;
    };

    SceneShader (juce::OpenGLContext& context, std::unique_ptr<juce::OpenGLShaderProgram> program);

    const std::unique_ptr<juce::OpenGLShaderProgram> program;
    std::vector<Attribute> attributes; // those of the mesh layout that the program has

    JUCE_DECLARE_NON_COPYABLE (SceneShader)
};

} // namespace tessaline
