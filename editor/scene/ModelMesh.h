#pragma once

#include "editor/scene/ObjModel.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <vector>

namespace tessaline
{

/** The vertex layout the renderer binds: 48 bytes. */
struct MeshVertex
{
    float position[3];
    float normal[3];
    float colour[4];
    float textureCoord[2];
};

static_assert (sizeof (MeshVertex) == 48);

/** The vertices of a shape as the renderer draws them: positions and normals scaled to a
    fifth, opaque green, missing texture coordinates at the middle of the texture. */
std::vector<MeshVertex> createVertexList (const ObjMesh& mesh);

/** The vertex and index buffers of one shape, uploaded once; deleted with it. */
class MeshBuffers
{
public:
    MeshBuffers (juce::OpenGLContext& context, const ObjMesh& mesh);
    ~MeshBuffers();

    GLuint getVertexBuffer() const noexcept  { return vertexBuffer; }
    GLuint getIndexBuffer() const noexcept   { return indexBuffer; }
    int getNumIndices() const noexcept       { return numIndices; }

private:
    GLuint vertexBuffer = 0, indexBuffer = 0;
    int numIndices = 0;
    juce::OpenGLContext& context;

    JUCE_DECLARE_NON_COPYABLE (MeshBuffers)
};

/** A model read from an OBJ text, with the buffers of each shape in shape order. Built on
    the render thread while the context is active. */
class ModelMesh
{
public:
    ModelMesh (juce::OpenGLContext& context, const juce::String& objText);

    const ObjModel& getModel() const noexcept  { return model; }
    const std::vector<std::unique_ptr<MeshBuffers>>& getBuffers() const noexcept  { return buffers; }

private:
    // Declared first: the buffers go before the shapes they were made from.
    ObjModel model;
    std::vector<std::unique_ptr<MeshBuffers>> buffers;

    JUCE_DECLARE_NON_COPYABLE (ModelMesh)
};

} // namespace tessaline
