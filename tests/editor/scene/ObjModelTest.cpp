/*
 * Exercises the OBJ text reader: vertex, normal and texture lists, face corner forms, fanning of
 * polygons, groups and object names, material libraries, and tolerance of bad numbers and indices.
 * It also covers the conversion of a mesh into scaled vertex records. parse builds an ObjModel
 * without a source file, so material libraries resolve only where a test sets sourceFile first.
 * The later tests load each embedded model text and check it against the modelShapes table. They
 * check vertex and triangle counts, radial, height and azimuth extents, and winding, using a
 * directed-edge and signed-volume test for closed surfaces.
 */
#include "editor/scene/ModelMesh.h"
#include "editor/scene/ModelTexts.h"
#include "editor/scene/ObjModel.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace tessaline;

// The model has no sourceFile, so any mtllib line in the text cannot be opened.
ObjModel parse (const juce::String& text)
{
    ObjModel model;
    parseObjText (model, juce::StringArray::fromLines (text));
    return model;
}

// Builds a vector of the same element type as mesh.indices, so EXPECT_EQ compares whole index
// lists.
std::vector<std::uint32_t> indices (std::initializer_list<std::uint32_t> list)  { return list; }

// A unit square in the z = 0 plane, with corners numbered 1 to 4 in OBJ's 1-based indexing.
const juce::String square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

TEST (ObjModel, QuadTextIsOneShapeOfFourVerticesAndTwoTriangles)
{
    const auto model = parse (ModelTexts::quadText);

    ASSERT_EQ (model.shapes.size(), 1u);
    const auto& mesh = model.shapes[0]->mesh;
    EXPECT_EQ (mesh.vertices.size(), 4u);
    // The quad is fanned from corner 0 into triangles (0, 1, 2) and (0, 2, 3).
    EXPECT_EQ (mesh.indices, indices ({ 0, 1, 2, 0, 2, 3 }));

    // Top left of the square carries texture coordinate (0, 0), bottom right (1, 1).
    EXPECT_FLOAT_EQ (mesh.vertices[0].x, -1.0f);
    EXPECT_FLOAT_EQ (mesh.vertices[0].y, 1.0f);
    EXPECT_FLOAT_EQ (mesh.textureCoords[0].x, 0.0f);
    EXPECT_FLOAT_EQ (mesh.textureCoords[0].y, 0.0f);
    EXPECT_FLOAT_EQ (mesh.vertices[2].x, 1.0f);
    EXPECT_FLOAT_EQ (mesh.vertices[2].y, -1.0f);
    EXPECT_FLOAT_EQ (mesh.textureCoords[2].x, 1.0f);
    EXPECT_FLOAT_EQ (mesh.textureCoords[2].y, 1.0f);
}

TEST (ObjModel, CornerFormsNameVertexTextureAndNormal)
{
    // Two texture coordinates and two normals are available. The face in each case picks which, if
    // any, its corners name.
    const juce::String lists = square + "vt 0.25 0.75\nvt 0.5 0.5\nvn 0 0 1\nvn 0 1 0\n";

    struct Case { const char* face; ObjVertex normal; ObjTexCoord texture; };
    // A corner without a normal gets (0.5, 0.5, 0.5), and one without a texture coordinate gets
    // (0.5, 0.5).
    const Case cases[] {
        { "f 1 2 3",             { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f } },    // v: defaults
        { "f 1/1 2/1 3/1",       { 0.5f, 0.5f, 0.5f }, { 0.25f, 0.75f } },  // v/t
        { "f 1//2 2//2 3//2",    { 0.0f, 1.0f, 0.0f }, { 0.5f, 0.5f } },    // v//n
        { "f 1/1/1 2/1/1 3/1/1", { 0.0f, 0.0f, 1.0f }, { 0.25f, 0.75f } },  // v/t/n
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.face);
        const auto model = parse (lists + c.face);
        ASSERT_EQ (model.shapes.size(), 1u);
        const auto& mesh = model.shapes[0]->mesh;

        ASSERT_EQ (mesh.vertices.size(), 3u);
        ASSERT_EQ (mesh.normals.size(), 3u);
        ASSERT_EQ (mesh.textureCoords.size(), 3u);
        EXPECT_FLOAT_EQ (mesh.vertices[1].x, 1.0f);
        EXPECT_FLOAT_EQ (mesh.normals[1].y, c.normal.y);
        EXPECT_FLOAT_EQ (mesh.normals[1].z, c.normal.z);
        EXPECT_FLOAT_EQ (mesh.textureCoords[1].x, c.texture.x);
        EXPECT_FLOAT_EQ (mesh.textureCoords[1].y, c.texture.y);
    }
}

TEST (ObjModel, FacesAreFannedFromTheirFirstCornerAndRepeatedCornersShareAnIndex)
{
    // The pentagon 1 2 3 4 5 fans into (0,1,2), (0,2,3), (0,3,4). Face 3 4 1 reuses corners
    // already in the shape, giving (2,3,0) and adding no vertex, so there are five vertices in
    // all.
    const auto model = parse (square + "v 0.5 2 0\nf 1 2 3 4 5\nf 3 4 1\n");
    ASSERT_EQ (model.shapes.size(), 1u);

    EXPECT_EQ (model.shapes[0]->mesh.indices, indices ({ 0, 1, 2,  0, 2, 3,  0, 3, 4,  2, 3, 0 }));
    EXPECT_EQ (model.shapes[0]->mesh.vertices.size(), 5u);
}

TEST (ObjModel, TrailingWhiteSpaceAndCarriageReturnsAreNotCorners)
{
    // A trailing space, carriage return or tab must not be read as an extra empty corner, which
    // would otherwise drop the face or add a triangle.
    for (const auto* face : { "f 1 2 3 4 ", "f 1 2 3 4\r", "f 1 2 3 4 \t\r" })
    {
        SCOPED_TRACE (juce::String (face).replace ("\r", "\\r"));
        const auto model = parse (square + face);
        ASSERT_EQ (model.shapes.size(), 1u);
        EXPECT_EQ (model.shapes[0]->mesh.indices, indices ({ 0, 1, 2, 0, 2, 3 }));
    }

    // The same holds when every line of the file ends in CRLF.
    const auto crlf = parse ("v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\nf 1 2 3 4\r\n");
    ASSERT_EQ (crlf.shapes.size(), 1u);
    EXPECT_EQ (crlf.shapes[0]->mesh.indices.size(), 6u);
}

TEST (ObjModel, EveryIndexNamesAVertexOfItsShape)
{
    // Faces naming a missing, zero, negative or unreadable vertex are dropped whole;
    // missing normals and texture coordinates only fall back to their defaults.
    const auto model = parse (square + "f 1 2 99\nf 0 1 2\nf -1 1 2\nf 1 x 2\nf 1/7/9 2/8 3//4\nf 99999999999 1 2\n");

    ASSERT_EQ (model.shapes.size(), 1u);
    const auto& mesh = model.shapes[0]->mesh;
    // Only the face "1/7/9 2/8 3//4" survives, with its absent texture and normal references
    // replaced by defaults. 99999999999 is beyond the 32-bit index range and is dropped like the
    // other bad vertex references.
    EXPECT_EQ (mesh.indices, indices ({ 0, 1, 2 }));
    // Normals and texture coordinates stay parallel to the vertices, even where the face named
    // ones that do not exist.
    EXPECT_EQ (mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ (mesh.textureCoords.size(), mesh.vertices.size());

    for (auto index : mesh.indices)
        EXPECT_LT (index, mesh.vertices.size());
}

TEST (ObjModel, GroupsSplitShapesAndNameThem)
{
    // Faces before any group form an unnamed shape. "g first extra" takes only its first word. A
    // group with no faces yields no shape. A bare "o" starts a new unnamed shape. A tab separates
    // like a space. Lists after the last face add nothing.
    const auto model = parse (square
                              + "f 1 2 3\n"            // before the first group
                              + "g first extra\nf 1 3 4\n"
                              + "g empty\n"            // no faces: no shape
                              + "o\nf 2 3 4\n"
                              + "g\tlast\nf 4 3 2\nvn 0 0 1\nvt 1 1\n");

    ASSERT_EQ (model.shapes.size(), 4u);
    const juce::StringArray names { "", "first", "", "last" };

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (model.shapes[i]->name, names[(int) i]);
        // Each shape numbers its own vertices from 0.
        EXPECT_EQ (model.shapes[i]->mesh.indices, indices ({ 0, 1, 2 }));
    }

    // Shape 1's face is 1 3 4, so its second vertex is the square's (1, 1, 0). Vertices are copied
    // into each shape, not shared.
    EXPECT_FLOAT_EQ (model.shapes[1]->mesh.vertices[1].y, 1.0f);
}

TEST (ObjModel, TokensMatchOnlyWholeWords)
{
    // "vx" and "vertex" are ignored, and "vn" and "vt" are not read as "v". Leading and repeated
    // spaces are allowed. "+1.5e1" reads as 15 and ".25" as 0.25. Face 1 1 1 keeps one vertex,
    // since repeated corners share an index.
    const auto model = parse ("vn 1 2 3\nvt 4 5\nvx 7 7 7\n  v  +1.5e1 -2 .25\nvertex 9 9 9\nf 1 1 1\n");
    ASSERT_EQ (model.shapes.size(), 1u);
    ASSERT_EQ (model.shapes[0]->mesh.vertices.size(), 1u);

    const auto& v = model.shapes[0]->mesh.vertices[0];
    EXPECT_FLOAT_EQ (v.x, 15.0f);
    EXPECT_FLOAT_EQ (v.y, -2.0f);
    EXPECT_FLOAT_EQ (v.z, 0.25f);

    size_t position = 0;
    // On a match, position moves past the token and the whitespace after it: 6 letters plus 2
    // spaces gives 8.
    EXPECT_TRUE (matchToken ("usemtl  red", position, "usemtl"));
    EXPECT_EQ (position, 8u);
    position = 0;
    // Without a word boundary there is no match, and position is left unchanged.
    EXPECT_FALSE (matchToken ("usemtlred", position, "usemtl"));
    EXPECT_EQ (position, 0u);
}

TEST (ObjModel, UnreadableNumbersReadAsZero)
{
    // "nope" reads as 0. inf, nan and 1e99, which is beyond float range, all read as 0 as well.
    const auto model = parse ("v 1 nope 3\nv inf nan 1e99\nf 1 2 2\n");
    ASSERT_EQ (model.shapes.size(), 1u);
    const auto& v = model.shapes[0]->mesh.vertices;

    EXPECT_FLOAT_EQ (v[0].x, 1.0f);
    EXPECT_FLOAT_EQ (v[0].y, 0.0f);

    for (auto c : { v[1].x, v[1].y, v[1].z })
        EXPECT_EQ (c, 0.0f);
}

TEST (ObjModel, MaterialLibraryBesideTheSourceFile)
{
    // The temporary file's path is used as a folder, so the model and its library sit side by side
    // in it.
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto objFile = folder.getFile().getChildFile ("model.obj");
    // Two materials. Keys that are not stored as fields, such as illum, are kept in parameters
    // under the upper-case key.
    ASSERT_TRUE (folder.getFile().getChildFile ("colours.mtl")
                     .replaceWithText ("newmtl red\nKd 1 0 0\nNs 40\nmap_Kd red.png\nillum 2\nnewmtl blue\nKd 0 0 1\n"));

    ObjModel model;
    model.sourceFile = objFile;
    // With sourceFile set, mtllib resolves beside model.obj. The second shape's "usemtl none"
    // names no library material, so red stays current.
    parseObjText (model, juce::StringArray::fromLines (square + "mtllib colours.mtl\nusemtl red\nf 1 2 3\ng\nusemtl none\nf 1 3 4\n"));

    ASSERT_EQ (model.shapes.size(), 2u);

    // A name that is not in the library keeps the current material.
    for (const auto& shape : model.shapes)
    {
        EXPECT_EQ (shape->material.name, "red");
        EXPECT_FLOAT_EQ (shape->material.diffuse.x, 1.0f);
        EXPECT_FLOAT_EQ (shape->material.shininess, 40.0f);
        EXPECT_EQ (shape->material.diffuseTextureName, "red.png");
        EXPECT_EQ (shape->material.parameters["ILLUM"], "2");
    }

    std::vector<ObjMaterial> materials;
    // Failure is returned as a Result whose message names the file as written in the text, not a
    // full path.
    const auto missing = parseMaterialLibrary (model, materials, "absent.mtl");
    EXPECT_EQ (missing.getErrorMessage(), "Cannot open file: absent.mtl");

    // Texts from memory have no file beside them.
    EXPECT_EQ (parseMaterialLibrary (ObjModel(), materials, "colours.mtl").getErrorMessage(), "Cannot open file: colours.mtl");
}

TEST (ObjModel, VertexListScalesToAFifthAndFillsDefaults)
{
    // createVertexList scales positions and normals by a fifth. Position z 3 gives 0.6, normal z 1
    // gives 0.2, and a default normal 0.5 gives 0.1. Corners without texture coordinates get 0.5,
    // and the colour has green 128/255 and alpha 1.
    const auto model = parse ("v 1 2 3\nv 5 0 0\nv 0 5 0\nvn 0 0 1\nvt 0.25 1\nf 1/1/1 2 3\n");
    const auto vertices = createVertexList (model.shapes[0]->mesh);

    ASSERT_EQ (vertices.size(), 3u);
    EXPECT_FLOAT_EQ (vertices[0].position[2], 0.6f);
    EXPECT_FLOAT_EQ (vertices[0].normal[2], 0.2f);
    EXPECT_FLOAT_EQ (vertices[0].textureCoord[0], 0.25f);
    EXPECT_FLOAT_EQ (vertices[1].normal[0], 0.1f);
    EXPECT_FLOAT_EQ (vertices[1].textureCoord[1], 0.5f);
    EXPECT_FLOAT_EQ (vertices[2].colour[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ (vertices[2].colour[3], 1.0f);
}

// The marker's pieces and the wire sphere: vertices and drawn triangles, the extent of
// the vertices across the floor (radius, azimuth in degrees from the front towards the
// right) and in height, before the renderer's scale. Rings span every azimuth.
struct ModelShape
{
    int vertices, triangles;
    double innerRadius, outerRadius, lowest, highest, firstAzimuth, lastAzimuth;
    // True for single-layer pieces, whose triangles are checked to face up. False for slabs, which
    // are checked as closed outward surfaces.
    bool oneSided;
};

// Lies outside atan2's range of -180 to 180 degrees, and marks rings whose azimuth extent is not
// checked.
constexpr double anyAzimuth = 1000.0;

// The rows are indexed by embedded model number 0 to 7. Model 8 is the sphere, which has its own
// test.
constexpr ModelShape modelShapes[] {
    { 62, 60,    0.351, 0.642,  0.005,   0.005,  -44.1,  44.1, true },
    { 144, 288,  0.692, 0.833, -0.0055,  0.0055, anyAzimuth, anyAzimuth, false },
    { 148, 292,  0.339, 1.284, -0.0055,  0.338,   44.1,  45.9, false },
    { 148, 292,  0.339, 1.284, -0.0055,  0.338,  -45.9, -44.1, false },
    { 124, 244,  0.351, 0.642, -0.005,   0.005,  -44.1,  44.1, false },
    { 148, 292,  1.154, 1.284, -0.0055,  0.0456, -44.7,  44.7, false },
    { 148, 292,  0.963, 1.154, -0.0055,  0.0456, -30.0,  30.0, false },
    { 96, 96,    0.201, 0.261,  0.0055,  0.0055, anyAzimuth, anyAzimuth, true },
};

constexpr int sphereModel = 8;

// Gives the position of a triangle corner by going through the index list.
juce::Vector3D<double> at (const ObjMesh& mesh, size_t corner)
{
    const auto& v = mesh.vertices[mesh.indices[corner]];
    return { v.x, v.y, v.z };
}

// The cross product of two edges points out of the counter-clockwise side, and its length is twice
// the triangle's area. That serves both the facing test and the degeneracy test.
juce::Vector3D<double> normalOf (const ObjMesh& mesh, size_t triangle)
{
    const auto a = at (mesh, 3 * triangle);
    return (at (mesh, 3 * triangle + 1) - a) ^ (at (mesh, 3 * triangle + 2) - a);
}

// Any text that does not parse into exactly one shape gives an empty mesh, so the count assertions
// fail instead of indexing a missing shape.
ObjMesh embeddedMesh (int index)
{
    auto model = parse (ModelTexts::getModelText (index));
    return model.shapes.size() == 1 ? model.shapes[0]->mesh : ObjMesh();
}

/** Every edge lies on exactly two triangles, once in each direction, and the enclosed
    volume is positive: a closed surface facing outwards. */
void expectClosedOutwardSurface (const ObjMesh& mesh)
{
    // Edges are stored directed. A failed insert means two triangles run the same edge in the same
    // direction, so their windings disagree or the edge is shared by more than two triangles.
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    double volume = 0.0;

    for (size_t t = 0; t < mesh.indices.size() / 3; ++t)
    {
        for (size_t k = 0; k < 3; ++k)
            EXPECT_TRUE (edges.insert ({ mesh.indices[3 * t + k], mesh.indices[3 * t + (k + 1) % 3] }).second);

        // a·(b×c)/6 is the signed volume of the tetrahedron with the origin. Summed over a closed
        // surface, it is the enclosed volume, positive when the triangles wind counter-clockwise
        // seen from outside.
        volume += at (mesh, 3 * t) * (at (mesh, 3 * t + 1) ^ at (mesh, 3 * t + 2)) / 6.0;
    }

    // Requiring every edge's reverse, together with the uniqueness above, puts each edge on
    // exactly two triangles with opposite windings.
    for (const auto& [a, b] : edges)
        EXPECT_EQ (edges.count ({ b, a }), 1u) << a << "-" << b;

    EXPECT_GT (volume, 0.0);
}

TEST (ObjModel, EmbeddedMarkerPiecesHaveTheirShapes)
{
    for (int i = 0; i < (int) std::size (modelShapes); ++i)
    {
        SCOPED_TRACE ("model " + juce::String (i));
        const auto& expected = modelShapes[i];
        const auto mesh = embeddedMesh (i);

        EXPECT_EQ ((int) mesh.vertices.size(), expected.vertices);
        ASSERT_EQ ((int) mesh.indices.size(), 3 * expected.triangles);

        juce::Range<double> radius, height, azimuth;
        bool first = true;

        for (const auto& v : mesh.vertices)
        {
            // Radius is measured across the floor in x and z, and height is y.
            const auto r = std::hypot ((double) v.x, (double) v.z);
            // Front is -z and positive angles turn toward +x. For example, (1, 0, -1) gives 45
            // degrees.
            const auto a = juce::radiansToDegrees (std::atan2 ((double) v.x, (double) -v.z));
            // Ranges start from the first vertex, since starting from a default range would always
            // include 0.
            radius = first ? juce::Range<double> (r, r) : radius.getUnionWith (r);
            height = first ? juce::Range<double> (v.y, v.y) : height.getUnionWith (v.y);
            azimuth = first ? juce::Range<double> (a, a) : azimuth.getUnionWith (a);
            first = false;
        }

        EXPECT_NEAR (radius.getStart(), expected.innerRadius, 1.0e-5);
        EXPECT_NEAR (radius.getEnd(), expected.outerRadius, 1.0e-5);
        EXPECT_NEAR (height.getStart(), expected.lowest, 1.0e-5);
        EXPECT_NEAR (height.getEnd(), expected.highest, 1.0e-5);

        if (expected.firstAzimuth != anyAzimuth)
        {
            EXPECT_NEAR (azimuth.getStart(), expected.firstAzimuth, 1.0e-3);
            EXPECT_NEAR (azimuth.getEnd(), expected.lastAzimuth, 1.0e-3);
        }

        // Drawn with back faces culled: single faces face up, slabs outwards.
        if (expected.oneSided)
        {
            // A positive y normal means the triangle winds counter-clockwise seen from above, so
            // it survives back-face culling when viewed from there.
            for (size_t t = 0; t < mesh.indices.size() / 3; ++t)
                ASSERT_GT (normalOf (mesh, t).y, 0.0) << "triangle " << t;
        }
        else
        {
            expectClosedOutwardSurface (mesh);
        }

        for (size_t t = 0; t < mesh.indices.size() / 3; ++t)
            ASSERT_GT (normalOf (mesh, t).length(), 1.0e-8) << "degenerate triangle " << t;
    }
}

TEST (ObjModel, EmbeddedSphereIsAGeodesicSphereOfRadiusOnePointFour)
{
    const auto mesh = embeddedMesh (sphereModel);

    // 92 vertices and 180 faces need 270 edges, and 92 - 270 + 180 = 2, which is the count for a
    // closed sphere-like surface.
    EXPECT_EQ (mesh.vertices.size(), 92u);
    EXPECT_EQ (mesh.indices.size(), 3u * 180u);

    for (const auto& v : mesh.vertices)
        EXPECT_NEAR (std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z), 1.4, 1.0e-5);

    expectClosedOutwardSurface (mesh);
}

TEST (ObjModel, ModelIndexOutsideTheTableGivesNoShapes)
{
    // -1 and numModels lie just outside the valid indices 0 to numModels - 1.
    for (auto index : { -1, ModelTexts::numModels })
        EXPECT_TRUE (ModelTexts::getModelText (index).isEmpty());
}

} // namespace
