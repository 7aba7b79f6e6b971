/*
 * Turns parsed OBJ shapes into GPU buffers. Each shape's mesh becomes an interleaved vertex list
 * scaled by modelScale and an index list, uploaded once as static buffers and deleted with their
 * MeshBuffers. Every constructor and destructor here makes GL calls, so the context must be
 * current.
 */
#include "editor/scene/ModelMesh.h"

namespace tessaline
{

namespace
{
    constexpr float modelScale = 0.2f;
}

std::vector<MeshVertex> createVertexList (const ObjMesh& mesh)
{
    std::vector<MeshVertex> vertices;
    vertices.reserve (mesh.vertices.size());

    for (size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        const auto& p = mesh.vertices[i];
        // Defaults fill a vertex that has no normal or texture coordinate; meshes from the parser
        // always have both, so only other meshes use them.
        const auto n = i < mesh.normals.size() ? mesh.normals[i] : ObjVertex { 0.5f, 0.5f, 0.5f };
        const auto t = i < mesh.textureCoords.size() ? mesh.textureCoords[i] : ObjTexCoord { 0.5f, 0.5f };

        // Normals are scaled like positions, so they are not unit length. The colour is the same
        // for every vertex: green at 128/255, fully opaque.
        vertices.push_back ({ { modelScale * p.x, modelScale * p.y, modelScale * p.z },
                              { modelScale * n.x, modelScale * n.y, modelScale * n.z },
                              { 0.0f, 128.0f / 255.0f, 0.0f, 1.0f },
                              { t.x, t.y } });
    }

    return vertices;
}

MeshBuffers::MeshBuffers (juce::OpenGLContext& contextToUse, const ObjMesh& mesh)
    : numIndices ((int) mesh.indices.size()),
      context (contextToUse)
{
    using namespace juce::gl;
    const auto vertices = createVertexList (mesh);

    context.extensions.glGenBuffers (1, &vertexBuffer);
    context.extensions.glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    context.extensions.glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (vertices.size() * sizeof (MeshVertex)),
                                     vertices.data(), GL_STATIC_DRAW);

    context.extensions.glGenBuffers (1, &indexBuffer);
    context.extensions.glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Indices go up as 32-bit values, the element type of ObjMesh::indices.
    context.extensions.glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (mesh.indices.size() * sizeof (std::uint32_t)),
                                     mesh.indices.data(), GL_STATIC_DRAW);
}

MeshBuffers::~MeshBuffers()
{
    context.extensions.glDeleteBuffers (1, &vertexBuffer);
    context.extensions.glDeleteBuffers (1, &indexBuffer);
}

ModelMesh::ModelMesh (juce::OpenGLContext& context, const juce::String& objText)
{
    // Shapes are parsed first, then one buffer pair is made per shape, so getBuffers()[i] belongs
    // to getModel().shapes[i].
    parseObjText (model, juce::StringArray::fromLines (objText));

    for (const auto& shape : model.shapes)
        buffers.push_back (std::make_unique<MeshBuffers> (context, shape->mesh));
}

} // namespace tessaline
