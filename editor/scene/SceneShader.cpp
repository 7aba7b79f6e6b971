/*
 * Compiles and links the 3-D view's shader program and binds the mesh vertex layout to it.
 * createForContext rewrites the texts for the context's version before create builds them, and a
 * failure logs the error and yields null. The constructor looks up the uniforms and the attributes
 * the program actually has, and draw feeds each buffer pair of a mesh through those attributes.
 */
#include "editor/scene/SceneShader.h"

#include "editor/scene/ModelTexts.h"

namespace tessaline
{

using namespace juce::gl;

ShaderTexts ShaderTexts::embedded()
{
    return { ModelTexts::getVertexShader(), ModelTexts::getFragmentShader() };
}

std::unique_ptr<SceneShader> SceneShader::create (juce::OpenGLContext& context, const juce::String& vertexCode, const juce::String& fragmentCode)
{
    auto program = std::make_unique<juce::OpenGLShaderProgram> (context);

    // The checks short-circuit: a vertex shader that fails skips the fragment shader and the link,
    // so the last error is that of the first step that failed.
    if (! (program->addVertexShader (vertexCode) && program->addFragmentShader (fragmentCode) && program->link()))
    {
        DBG ("3-D view shaders: " << program->getLastError());
        return {};
    }

    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<SceneShader> (new SceneShader (context, std::move (program)));
}

std::unique_ptr<SceneShader> SceneShader::createForContext (juce::OpenGLContext& context, const ShaderTexts& texts)
{
    return create (context,
                   juce::OpenGLHelpers::translateVertexShaderToV3 (texts.vertex),
                   juce::OpenGLHelpers::translateFragmentShaderToV3 (texts.fragment));
}

SceneShader::Uniforms::Uniforms (const juce::OpenGLShaderProgram& p)
    : projectionMatrix (p, "projectionMatrix"), viewMatrix (p, "viewMatrix"), modelMatrix (p, "modelMatrix"),
      packedSourcesTexture (p, "packedSourcesTexture"), index (p, "index"), renderToOffScreen (p, "renderToOffScreen"),
      renderShadow (p, "renderShadow"), renderSpeakers (p, "renderSpeakers"), packedSpeakersTex (p, "packedSpeakersTex"),
      uvOffset (p, "uvOffset"), uvScale (p, "uvScale"), renderHandle (p, "renderHandle"),
      renderSources (p, "renderSources"), bloomPower (p, "bloomPower"), renderAmbisonic (p, "renderAmbisonic")
{
}

// Uniforms is declared before program, so it is built from the program before the move; declaring
// them the other way round would read a moved-from pointer.
SceneShader::SceneShader (juce::OpenGLContext& context, std::unique_ptr<juce::OpenGLShaderProgram> linkedProgram)
    : uniforms (*linkedProgram), program (std::move (linkedProgram))
{
    const struct { const char* name; GLint numFloats; size_t byteOffset; } layout[] {
        { "position",       3, offsetof (MeshVertex, position) },
        { "normal",         3, offsetof (MeshVertex, normal) },
        { "sourceColour",   4, offsetof (MeshVertex, colour) },
        { "textureCoordIn", 2, offsetof (MeshVertex, textureCoord) },
    };

    for (const auto& entry : layout)
    {
        const auto location = context.extensions.glGetAttribLocation (program->getProgramID(), entry.name);

        // A name the program lacks, or one that was dropped as unused, gives -1 and is left out,
        // so draw never passes an invalid location.
        if (location >= 0)
            attributes.push_back ({ (GLuint) location, entry.numFloats, entry.byteOffset });
    }
}

void SceneShader::draw (const ModelMesh& mesh) const
{
    for (const auto& buffers : mesh.getBuffers())
    {
        glBindBuffer (GL_ARRAY_BUFFER, buffers->getVertexBuffer());
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffers->getIndexBuffer());

        for (const auto& a : attributes)
        {
            // The offset is a byte position within the array buffer just bound, so these calls
            // must follow the bind.
            glVertexAttribPointer (a.location, a.numFloats, GL_FLOAT, GL_FALSE, sizeof (MeshVertex), (const void*) a.byteOffset);
            glEnableVertexAttribArray (a.location);
        }

        glDrawElements (GL_TRIANGLES, buffers->getNumIndices(), GL_UNSIGNED_INT, nullptr);

        // Disabling after each shape leaves no arrays enabled for later draws with other buffers.
        for (const auto& a : attributes)
            glDisableVertexAttribArray (a.location);
    }
}

} // namespace tessaline
