#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tessaline
{

struct ObjVertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct ObjTexCoord
{
    float x = 0.0f, y = 0.0f;
};

/** One corner of a face: 0-based indices into the file's lists, -1 when absent. */
struct ObjTriple
{
    int vertexIndex = -1, textureIndex = -1, normalIndex = -1;

    bool operator< (const ObjTriple& other) const noexcept;
};

using ObjFace = std::vector<ObjTriple>;

/** The lists always have one normal and one texture coordinate per vertex. */
struct ObjMesh
{
    std::vector<ObjVertex> vertices;
    std::vector<ObjVertex> normals;
    std::vector<ObjTexCoord> textureCoords;
    std::vector<std::uint32_t> indices;
};

struct ObjMaterial
{
    juce::String name;
    ObjVertex ambient, diffuse, specular, transmittance, emission;
    float shininess = 1.0f;
    float refractiveIndex = 0.0f;
    juce::String ambientTextureName, diffuseTextureName, specularTextureName, normalTextureName;
    juce::StringPairArray parameters; // keys compared without regard to case
};

struct ObjShape
{
    juce::String name;
    ObjMesh mesh;
    ObjMaterial material;
};

/** A model read from the subset of the Wavefront OBJ format the editor's texts use. */
struct ObjModel
{
    std::vector<std::unique_ptr<ObjShape>> shapes;
    juce::File sourceFile; // none for texts from memory
};

/** Whether the line continues at position with exactly this token, followed by the end of
    the line or white space; if so, position moves past the token and the white space. */
bool matchToken (std::string_view line, size_t& position, std::string_view token);

/** Appends the shapes of the lines to the model. Never fails: what cannot be read is
    skipped or read as 0, and a face naming a vertex that does not exist is dropped. */
void parseObjText (ObjModel& model, const juce::StringArray& lines);

/** Reads the material library of that name beside the model's source file. */
juce::Result parseMaterialLibrary (const ObjModel& model, std::vector<ObjMaterial>& materials, const juce::String& fileName);

} // namespace tessaline
