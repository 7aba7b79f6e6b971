/*
 * Reads Wavefront OBJ text line by line into shapes. The v, vn and vt lines collect into lists
 * shared by the whole file, and f lines queue faces. Each g or o line, and the end of the text,
 * turns the queued faces into a shape. That shape has its own deduplicated vertex list, a
 * fan-triangulated index list and the material last chosen by usemtl. Materials come from an
 * mtllib file beside the model's source file. Numbers are read with from_chars, so reading does
 * not depend on the locale, and values that cannot be read become 0.
 */
#include "editor/scene/ObjModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace tessaline
{

namespace
{
    bool isSpace (char c) noexcept
    {
        // The same six characters that the C locale counts as white space.
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    void skipSpace (std::string_view line, size_t& position) noexcept
    {
        while (position < line.size() && isSpace (line[position]))
            ++position;
    }

    /** Reads a number at the position (a leading '+' allowed) and moves past it. */
    template <typename Number>
    bool readNumber (std::string_view line, size_t& position, Number& value) noexcept
    {
        const auto* end = line.data() + line.size();
        const auto* start = line.data() + position;

        // from_chars rejects a leading '+', so it is stepped over here; a '-' is left for
        // from_chars to read.
        if (start != end && *start == '+')
            ++start;

        const auto [next, error] = std::from_chars (start, end, value);
        // Position moves to where parsing stopped. When no number is found, from_chars returns its
        // start, so position stays put, or just past a lone '+'.
        position = (size_t) (next - line.data());
        return error == std::errc();
    }

    // Locale-independent, and a number that cannot be read gives 0.
    float readFloat (std::string_view line, size_t& position) noexcept
    {
        skipSpace (line, position);
        float value = 0.0f;
        // NaN and infinite results also become 0. A value out of float range, such as "1e99",
        // makes from_chars report an error, so it gives 0 as well.
        return readNumber (line, position, value) && std::isfinite (value) ? value : 0.0f;
    }

    ObjVertex readVertex (std::string_view line, size_t& position) noexcept
    {
        const auto x = readFloat (line, position);
        const auto y = readFloat (line, position);
        const auto z = readFloat (line, position);
        // Separate statements keep the three reads in x, y, z order.
        return { x, y, z };
    }

    /** The 1-based index in the text as a 0-based one; a number ends at '/' or white space. */
    int readIndex (std::string_view line, size_t& position) noexcept
    {
        int value = 0;
        const auto read = readNumber (line, position, value);

        // Skips what follows a partial number up to the next separator, so "12abc/3" reads 12 and
        // then stops at the '/'.
        while (position < line.size() && line[position] != '/' && ! isSpace (line[position]))
            ++position;

        // A failed read gives -1, the same as an absent index. "0" also gives -1 and "-1" gives
        // -2, and isInside rejects every negative index.
        return read ? value - 1 : -1;
    }

    ObjFace readFace (std::string_view line, size_t& position)
    {
        ObjFace face;

        // Each pass reads one corner, until only white space is left.
        for (;;)
        {
            skipSpace (line, position);

            // Trailing white space (a CR included) is not a corner.
            if (position >= line.size())
                return face;

            ObjTriple corner;
            // The vertex index comes first; the slashes after it tell "v/t", "v/t/n" and "v//n"
            // apart.
            corner.vertexIndex = readIndex (line, position);

            if (position < line.size() && line[position] == '/')
            {
                ++position;

                if (position < line.size() && line[position] == '/')
                {
                    ++position;
                    corner.normalIndex = readIndex (line, position);
                }
                else
                {
                    corner.textureIndex = readIndex (line, position);

                    if (position < line.size() && line[position] == '/')
                    {
                        ++position;
                        corner.normalIndex = readIndex (line, position);
                    }
                }
            }

            // A corner with a bad vertex index is still kept here; addFace later drops the whole
            // face.
            face.push_back (corner);
        }
    }

    juce::String restOfLine (std::string_view line, size_t position)
    {
        // Trimmed, so trailing white space or a CR is not part of a name.
        return juce::String (line.data() + position, line.size() - position).trim();
    }

    juce::StringArray wordsOf (const juce::String& text)
    {
        // Splits on spaces and tabs only, with no quote characters.
        return juce::StringArray::fromTokens (text, " \t", {});
    }

    template <typename Item>
    bool isInside (const std::vector<Item>& items, int index) noexcept
    {
        return index >= 0 && (size_t) index < items.size();
    }

    /** Every "v", "vn" and "vt" line of a file, numbered across the whole file. */
    struct SourceLists
    {
        std::vector<ObjVertex> vertices, normals;
        std::vector<ObjTexCoord> textureCoords;

        bool namesVertices (const ObjFace& face) const
        {
            // Only vertex indices must be in range; bad texture and normal indices fall back to
            // defaults in indexOf.
            return std::all_of (face.begin(), face.end(), [this] (const ObjTriple& c) { return isInside (vertices, c.vertexIndex); });
        }
    };

    class ShapeBuilder
    {
    public:
        ShapeBuilder (const SourceLists& sourceLists, ObjMesh& meshToFill)
            : source (sourceLists), mesh (meshToFill) {}

        void addFace (const ObjFace& face)
        {
            // A corner without a vertex would leave an index pointing past the vertex buffer.
            if (! source.namesVertices (face))
                return;

            // Fan triangulation: a face of n corners gives n - 2 triangles, each made of corner 0
            // and two neighbours. A quad 1 2 3 4 becomes 1 2 3 and 1 3 4. A face of fewer than
            // three corners adds nothing.
            for (size_t k = 2; k < face.size(); ++k)
                for (const auto& corner : { face[0], face[k - 1], face[k] })
                    mesh.indices.push_back (indexOf (corner));
        }

    private:
        std::uint32_t indexOf (const ObjTriple& corner)
        {
            // Corners with the same vertex, texture and normal indices share one output vertex, so
            // each distinct triple appears once in the shape's lists.
            if (const auto found = outputIndex.find (corner); found != outputIndex.end())
                return found->second;

            // The new index is the list size before the push, so it always points at the vertex
            // pushed next.
            const auto index = (std::uint32_t) mesh.vertices.size();
            mesh.vertices.push_back (source.vertices[(size_t) corner.vertexIndex]);

            // Defaults keep the three lists aligned when a corner names no normal or texture coordinate.
            mesh.normals.push_back (isInside (source.normals, corner.normalIndex) ? source.normals[(size_t) corner.normalIndex]
                                                                                  : ObjVertex { 0.5f, 0.5f, 0.5f });
            mesh.textureCoords.push_back (isInside (source.textureCoords, corner.textureIndex) ? source.textureCoords[(size_t) corner.textureIndex]
                                                                                               : ObjTexCoord { 0.5f, 0.5f });
            outputIndex.emplace (corner, index);
            return index;
        }

        const SourceLists& source;
        ObjMesh& mesh;
        // One map per builder, and each shape gets its own builder, so every shape's indices start
        // again from 0.
        std::map<ObjTriple, std::uint32_t> outputIndex;
    };

    void buildShape (ObjModel& model, const SourceLists& source, std::vector<ObjFace>& faces,
                     const juce::String& name, const ObjMaterial& material)
    {
        // Consecutive g or o lines, or a header before any face, make no shape. A group whose
        // faces were all dropped still makes a shape, with empty lists.
        if (faces.empty())
            return;

        auto shape = std::make_unique<ObjShape>();
        shape->name = name;
        shape->material = material;

        ShapeBuilder builder (source, shape->mesh);

        for (const auto& face : faces)
            builder.addFace (face);

        model.shapes.push_back (std::move (shape));
        // Leaves the face list empty for the next group.
        faces.clear();
    }
}

bool ObjTriple::operator< (const ObjTriple& other) const noexcept
{
    // Lexicographic order over the three indices, so triples can be keys of the std::map in
    // ShapeBuilder.
    return std::tie (vertexIndex, textureIndex, normalIndex) < std::tie (other.vertexIndex, other.textureIndex, other.normalIndex);
}

bool matchToken (std::string_view line, size_t& position, std::string_view token)
{
    // Position never passes the end here, and substr stops at the line's end, so a short line
    // simply does not match.
    if (line.substr (position, token.size()) != token)
        return false;

    const auto after = position + token.size();

    // The token must end at white space or at the end of the line, so "v" does not match a "vn" or
    // "vt" line.
    if (after < line.size() && ! isSpace (line[after]))
        return false;

    position = after;
    skipSpace (line, position);
    return true;
}

void parseObjText (ObjModel& model, const juce::StringArray& lines)
{
    SourceLists source;
    std::vector<ObjFace> faces;
    std::vector<ObjMaterial> materials;
    ObjMaterial material;
    juce::String name;

    for (const auto& text : lines)
    {
        const auto lineText = text.toStdString();
        const std::string_view line (lineText);
        size_t position = 0;
        // Leading white space is skipped before any keyword is tested.
        skipSpace (line, position);

        if (matchToken (line, position, "v"))
        {
            source.vertices.push_back (readVertex (line, position));
        }
        else if (matchToken (line, position, "vn"))
        {
            source.normals.push_back (readVertex (line, position));
        }
        else if (matchToken (line, position, "vt"))
        {
            const auto x = readFloat (line, position);
            const auto y = readFloat (line, position);
            source.textureCoords.push_back ({ x, y });
        }
        else if (matchToken (line, position, "f"))
        {
            // A face is resolved only when its group is built, so it may name a vertex that
            // appears later in the same group.
            faces.push_back (readFace (line, position));
        }
        else if (matchToken (line, position, "usemtl"))
        {
            const auto wanted = restOfLine (line, position);
            // Searches from the last material, so the latest definition of a repeated name wins;
            // an unknown name keeps the current material.
            const auto found = std::find_if (materials.rbegin(), materials.rend(),
                                             [&] (const ObjMaterial& m) { return m.name == wanted; });

            if (found != materials.rend())
                material = *found;
        }
        else if (matchToken (line, position, "mtllib"))
        {
            // Texts from memory have no library beside them; a missing one changes nothing.
            parseMaterialLibrary (model, materials, restOfLine (line, position));
        }
        else if (matchToken (line, position, "g") || matchToken (line, position, "o"))
        {
            // The faces read so far belong to the previous name and material, so they are built
            // before the name changes; the material carries over into the new group.
            buildShape (model, source, faces, name, material);
            // Only the first word is kept; a bare "g" gives an empty name, since an out-of-range
            // StringArray index returns an empty string.
            name = wordsOf (restOfLine (line, position))[0];
        }
    }

    // Builds the last group, which no g or o line closes.
    buildShape (model, source, faces, name, material);
}

juce::Result parseMaterialLibrary (const ObjModel& model, std::vector<ObjMaterial>& materials, const juce::String& fileName)
{
    // A model with no source file gets the default File, which fails the existence check below, so
    // the material list is left as it was.
    const auto file = model.sourceFile == juce::File() ? juce::File() : model.sourceFile.getSiblingFile (fileName);

    if (! file.existsAsFile())
        return juce::Result::fail ("Cannot open file: " + fileName);

    // The list is replaced, not extended, and only once the file has been found.
    materials.clear();
    ObjMaterial material;

    juce::StringArray lines;
    file.readLines (lines);

    for (const auto& text : lines)
    {
        const auto lineText = text.toStdString();
        const std::string_view line (lineText);
        size_t position = 0;
        skipSpace (line, position);

        const auto readInto = [&] (ObjVertex& colour) { colour = readVertex (line, position); };

        if (matchToken (line, position, "newmtl"))
        {
            // Each newmtl pushes the material gathered so far before starting the next. The list
            // therefore begins with an unnamed entry, and the last material is pushed after the
            // loop. A new material starts from the previous one's values and changes only its
            // name.
            materials.push_back (material);
            material.name = restOfLine (line, position);
        }
        else if (matchToken (line, position, "Ka"))      readInto (material.ambient);
        else if (matchToken (line, position, "Kd"))      readInto (material.diffuse);
        else if (matchToken (line, position, "Ks"))      readInto (material.specular);
        else if (matchToken (line, position, "Kt"))      readInto (material.transmittance);
        else if (matchToken (line, position, "Ke"))      readInto (material.emission);
        else if (matchToken (line, position, "Ni"))      material.refractiveIndex = readFloat (line, position);
        else if (matchToken (line, position, "Ns"))      material.shininess = readFloat (line, position);
        else if (matchToken (line, position, "map_Ka"))  material.ambientTextureName = restOfLine (line, position);
        else if (matchToken (line, position, "map_Kd"))  material.diffuseTextureName = restOfLine (line, position);
        else if (matchToken (line, position, "map_Ks"))  material.specularTextureName = restOfLine (line, position);
        else if (matchToken (line, position, "map_Ns"))  material.normalTextureName = restOfLine (line, position);
        else if (const auto words = wordsOf (restOfLine (line, 0)); words.size() >= 2)
            material.parameters.set (words[0], words[1]);
    }

    materials.push_back (material);
    return juce::Result::ok();
}

} // namespace tessaline
