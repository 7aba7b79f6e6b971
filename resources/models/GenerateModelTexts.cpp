// Writes the nine OBJ texts of the 3-D view: the eight pieces of the ambisonic orientation
// marker and the wire sphere around it. Coordinates: y up, the front towards -z, before the
// renderer's scale. Pieces seen from one side only face up (+y); slabs are closed and face
// outwards, since the marker is drawn with back faces culled.
//
// Usage: klv_model_text_generator OUTPUT_DIRECTORY  (writes Model0.obj to Model8.obj)

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    struct Vec3
    {
        double x, y, z;

        Vec3 operator+ (const Vec3& o) const { return { x + o.x, y + o.y, z + o.z }; }
        Vec3 operator- (const Vec3& o) const { return { x - o.x, y - o.y, z - o.z }; }
        Vec3 operator* (double s) const      { return { x * s, y * s, z * s }; }
        double dot (const Vec3& o) const     { return x * o.x + y * o.y + z * o.z; }
        // Right-handed cross product: (1, 0, 0) × (0, 1, 0) gives (0, 0, 1).
        Vec3 cross (const Vec3& o) const     { return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x }; }
        double length() const                { return std::sqrt (dot (*this)); }
    };

    using Triangle = std::array<int, 3>;

    struct Mesh
    {
        std::vector<Vec3> vertices;
        // Indices into vertices, counted from 0; objText adds 1 when writing them.
        std::vector<Triangle> triangles;

        // The normal comes from the winding as (b − a) × (c − a) and is not normalised, so
        // swapping the last two corners flips it; only its direction is used.
        Vec3 normalOf (const Triangle& t) const
        {
            const auto& a = vertices[(size_t) t[0]];
            return (vertices[(size_t) t[1]] - a).cross (vertices[(size_t) t[2]] - a);
        }

        /** Adds the triangle wound so that its normal points along the wanted side. */
        void addFacing (Triangle t, const std::function<bool (const Vec3& normal, const Vec3& centre)>& facesRightWay)
        {
            // The test gets the triangle's centroid as well as its normal, so that it can compare
            // them against a point inside the solid.
            const auto centre = (vertices[(size_t) t[0]] + vertices[(size_t) t[1]] + vertices[(size_t) t[2]]) * (1.0 / 3.0);

            // Swapping two corners reverses the winding and so the normal. A degenerate triangle
            // has a zero normal, fails every test and is stored swapped.
            if (! facesRightWay (normalOf (t), centre))
                std::swap (t[1], t[2]);

            triangles.push_back (t);
        }
    };

    /** Azimuth in degrees from the front towards the right. */
    Vec3 pointAt (double radius, double azimuthDegrees, double y)
    {
        // Azimuth 0 gives (0, y, −r), straight ahead; azimuth 90 gives (r, y, 0), to the right.
        const auto a = azimuthDegrees * pi / 180.0;
        return { radius * std::sin (a), y, -radius * std::cos (a) };
    }

    double lerp (double a, double b, double t)  { return a + (b - a) * t; }

    using Section = std::vector<Vec3>;

    /** Sections of two points (inner, outer) joined into a surface facing up. */
    Mesh flatBand (const std::vector<Section>& sections, bool closed)
    {
        // Section s puts its inner point at index 2s and its outer point at 2s + 1.
        Mesh mesh;
        for (const auto& section : sections)
            mesh.vertices.insert (mesh.vertices.end(), section.begin(), section.end());

        const auto facesUp = [] (const Vec3& normal, const Vec3&) { return normal.y > 0.0; };
        const auto count = (int) sections.size();
        // A closed band also joins the last section back to the first, through the modulo below.
        const auto segments = closed ? count : count - 1;

        for (int s = 0; s < segments; ++s)
        {
            const auto a = 2 * s, b = 2 * ((s + 1) % count);
            // Each segment is the quad inner s, inner next, outer next, outer s, cut into two
            // triangles; facesUp rewinds either half whose normal points down.
            mesh.addFacing ({ a, b, b + 1 }, facesUp);
            mesh.addFacing ({ a, b + 1, a + 1 }, facesUp);
        }

        return mesh;
    }

    /** Sections of four points around a thin cross-section joined into a closed slab,
        with end caps when it is open, every face pointing out of the slab. */
    Mesh slab (const std::vector<Section>& sections, bool closed)
    {
        // Section s owns indices 4s to 4s + 3, in the order its builder gives them around the
        // cross-section.
        Mesh mesh;
        for (const auto& section : sections)
            mesh.vertices.insert (mesh.vertices.end(), section.begin(), section.end());

        const auto count = (int) sections.size();
        const auto segments = closed ? count : count - 1;

        // Averages all points of the given sections, counting four points per section.
        const auto centreOf = [&] (std::initializer_list<int> sectionIndices)
        {
            Vec3 sum { 0, 0, 0 };
            for (auto s : sectionIndices)
                for (const auto& p : sections[(size_t) s])
                    sum = sum + p;
            return sum * (1.0 / (4.0 * (double) sectionIndices.size()));
        };

        // Makes a test that keeps a triangle whose normal points away from the given inside point,
        // judged from the triangle's centroid.
        const auto outwardsFrom = [] (const Vec3& inside)
        {
            return [inside] (const Vec3& normal, const Vec3& centre) { return normal.dot (centre - inside) > 0.0; };
        };

        for (int s = 0; s < segments; ++s)
        {
            const auto next = (s + 1) % count;
            // A segment's inside point is the middle of the eight points of its two sections.
            const auto outwards = outwardsFrom (centreOf ({ s, next }));

            for (int edge = 0; edge < 4; ++edge)
            {
                // The side from corner edge to corner edge + 1 of section s is joined to the same
                // corners of the next section; the four quads close the tube around.
                const auto a = 4 * s + edge, b = 4 * s + (edge + 1) % 4;
                const auto c = 4 * next + (edge + 1) % 4, d = 4 * next + edge;
                mesh.addFacing ({ a, b, c }, outwards);
                mesh.addFacing ({ a, c, d }, outwards);
            }
        }

        // An open slab gets a quad cap over each end section, judged outwards from the middle of
        // that end and its neighbour, so each cap faces away from the slab.
        if (! closed)
        {
            for (const auto& [end, neighbour] : { std::pair { 0, 1 }, std::pair { count - 1, count - 2 } })
            {
                const auto outwards = outwardsFrom (centreOf ({ end, neighbour }));
                const auto first = 4 * end;
                mesh.addFacing ({ first, first + 1, first + 2 }, outwards);
                mesh.addFacing ({ first, first + 2, first + 3 }, outwards);
            }
        }

        return mesh;
    }

    /** Azimuths from first to last in equal steps: steps + 1 values, or steps for a full turn. */
    std::vector<double> azimuths (double first, double last, int steps, bool fullTurn)
    {
        // A full turn leaves out the last value, which would repeat the first: 48 steps from 0 to
        // 360 give 0, 7.5, … 352.5. Otherwise the last value is kept: 30 steps from −44.1 to 44.1
        // give 31 values, 2.94 apart.
        std::vector<double> values;
        for (int i = 0; i < (fullTurn ? steps : steps + 1); ++i)
            values.push_back (lerp (first, last, (double) i / steps));
        return values;
    }

    Section flatSection (double azimuth, double innerRadius, double outerRadius, double y)
    {
        return { pointAt (innerRadius, azimuth, y), pointAt (outerRadius, azimuth, y) };
    }

    /** Around a cross-section of an arc: inner bottom, outer bottom, outer top, inner top. */
    Section arcSection (double azimuth, double innerRadius, double outerRadius, double bottom, double top)
    {
        // The points go round the cross-section as slab's edge loop needs: each point joins the
        // next, and the fourth joins the first.
        return { pointAt (innerRadius, azimuth, bottom), pointAt (outerRadius, azimuth, bottom),
                 pointAt (outerRadius, azimuth, top), pointAt (innerRadius, azimuth, top) };
    }

    Mesh annulusSector (double innerRadius, double outerRadius, double halfAngle, int steps, double y)
    {
        std::vector<Section> sections;
        for (auto a : azimuths (-halfAngle, halfAngle, steps, false))
            sections.push_back (flatSection (a, innerRadius, outerRadius, y));
        return flatBand (sections, false);
    }

    Mesh flatRing (double innerRadius, double outerRadius, int steps, double y)
    {
        std::vector<Section> sections;
        for (auto a : azimuths (0.0, 360.0, steps, true))
            sections.push_back (flatSection (a, innerRadius, outerRadius, y));
        return flatBand (sections, true);
    }

    Mesh arcSlab (double innerRadius, double outerRadius, double firstAzimuth, double lastAzimuth,
                  int steps, double bottom, double top)
    {
        // Only a span of 360 or more makes a closed slab with no end caps; the ring model's 0 to
        // 360 in 36 steps gives 36 sections, 10 degrees apart.
        const auto fullTurn = lastAzimuth - firstAzimuth >= 360.0;
        std::vector<Section> sections;
        for (auto a : azimuths (firstAzimuth, lastAzimuth, steps, fullTurn))
            sections.push_back (arcSection (a, innerRadius, outerRadius, bottom, top));
        return slab (sections, fullTurn);
    }

    /** A thin strip running outwards between two azimuths, rising steeply near its outer end. */
    Mesh risingStrip (double firstAzimuth, double lastAzimuth, double innerRadius, double outerRadius,
                      int steps, double thickness, double highestTop)
    {
        std::vector<Section> sections;

        for (int i = 0; i <= steps; ++i)
        {
            const auto t = (double) i / steps;
            const auto r = lerp (innerRadius, outerRadius, t);
            // The top rises with t to the fourth power, so it stays low most of the way: with the
            // front-right strip's values, t = 0.5 lifts the top from 0.0055 only to about 0.026,
            // and t = 1 lifts it to 0.338.
            const auto top = lerp (thickness / 2.0, highestTop, std::pow (t, 4.0));
            const auto bottom = top - thickness;
            // Each section spans the strip's width between the two azimuths, in the same round
            // order as arcSection.
            sections.push_back ({ pointAt (r, firstAzimuth, bottom), pointAt (r, lastAzimuth, bottom),
                                  pointAt (r, lastAzimuth, top), pointAt (r, firstAzimuth, top) });
        }

        return slab (sections, false);
    }

    /** An icosahedron with each edge cut into `frequency` parts, pushed onto the sphere. */
    Mesh geodesicSphere (double radius, int frequency)
    {
        // The twelve corners are the cyclic arrangements of (±1, ±phi, 0), a regular icosahedron
        // with edges of length 2, which isEdge relies on.
        const auto phi = (1.0 + std::sqrt (5.0)) / 2.0;
        std::vector<Vec3> corners;
        for (auto a : { -1.0, 1.0 })
            for (auto b : { -phi, phi })
                for (const auto& p : { Vec3 { a, b, 0 }, Vec3 { 0, a, b }, Vec3 { b, 0, a } })
                    corners.push_back (p);

        Mesh mesh;
        std::map<std::tuple<long, long, long>, int> indexOf;
        const auto outwards = [] (const Vec3& normal, const Vec3& centre) { return normal.dot (centre) > 0.0; };

        const auto vertexAt = [&] (const Vec3& p)
        {
            const auto onSphere = p * (radius / p.length());
            // Points are keyed by coordinates rounded to millionths after projection, so a point
            // shared by neighbouring faces or split edges is stored once.
            const auto key = std::make_tuple (std::lround (onSphere.x * 1.0e6), std::lround (onSphere.y * 1.0e6), std::lround (onSphere.z * 1.0e6));

            if (const auto found = indexOf.find (key); found != indexOf.end())
                return found->second;

            mesh.vertices.push_back (onSphere);
            return indexOf[key] = (int) mesh.vertices.size() - 1;
        };

        // Checks the distance against the edge length 2, with a small tolerance.
        const auto isEdge = [&] (size_t i, size_t j) { return std::abs ((corners[i] - corners[j]).length() - 2.0) < 1.0e-9; };

        for (size_t i = 0; i < corners.size(); ++i)
            for (size_t j = i + 1; j < corners.size(); ++j)
                for (size_t k = j + 1; k < corners.size(); ++k)
                {
                    // Only triples of mutually adjacent corners are faces; the twelve corners give
                    // 20 of them.
                    if (! (isEdge (i, j) && isEdge (j, k) && isEdge (i, k)))
                        continue;

                    const auto& a = corners[i];
                    // ab and ac are one step along two edges of the face; at(u, v) is the grid
                    // point u steps along one edge and v along the other, pushed onto the sphere.
                    const auto ab = (corners[j] - a) * (1.0 / frequency);
                    const auto ac = (corners[k] - a) * (1.0 / frequency);
                    const auto at = [&] (int u, int v) { return vertexAt (a + ab * u + ac * v); };

                    for (int u = 0; u < frequency; ++u)
                        for (int v = 0; u + v < frequency; ++v)
                        {
                            // For frequency 3, each face gets 6 triangles pointing one way and 3
                            // pointing the other, the latter only where u + v + 2 ≤ frequency: 9
                            // per face and 180 for the sphere.
                            mesh.addFacing ({ at (u, v), at (u + 1, v), at (u, v + 1) }, outwards);

                            if (u + v + 2 <= frequency)
                                mesh.addFacing ({ at (u + 1, v), at (u + 1, v + 1), at (u, v + 1) }, outwards);
                        }
                }

        return mesh;
    }

    // Table order sets the file numbers Model0 to Model8; build runs only when objText needs the
    // mesh.
    struct Model
    {
        const char* description;
        std::function<Mesh()> build;
    };

    // Radii, angles (degrees) and heights of each piece.
    const std::array<Model, 9> models {{
        { "inner sector, one-sided", [] { return annulusSector (0.351, 0.642, 44.1, 30, 0.005); } },
        { "closed ring", [] { return arcSlab (0.692, 0.833, 0.0, 360.0, 36, -0.0055, 0.0055); } },
        { "strip towards the front right", [] { return risingStrip (44.1, 45.9, 0.339, 1.284, 36, 0.011, 0.338); } },
        { "strip towards the front left", [] { return risingStrip (-45.9, -44.1, 0.339, 1.284, 36, 0.011, 0.338); } },
        { "inner sector as a slab", [] { return arcSlab (0.351, 0.642, -44.1, 44.1, 30, -0.005, 0.005); } },
        { "outer arc band in front", [] { return arcSlab (1.154, 1.284, -44.7, 44.7, 36, -0.0055, 0.0456); } },
        { "inner arc band in front", [] { return arcSlab (0.963, 1.154, -30.0, 30.0, 36, -0.0055, 0.0456); } },
        { "centre ring, one-sided", [] { return flatRing (0.201, 0.261, 48, 0.0055); } },
        { "geodesic sphere", [] { return geodesicSphere (1.4, 3); } },
    }};

    std::string objText (int index, const Model& model)
    {
        const auto mesh = model.build();
        std::string text = "# KLV 3-D view, model " + std::to_string (index) + ": " + model.description + "\n"
                           "# y up, front towards -z\n"
                           "g\n";
        char line[128];

        for (const auto& v : mesh.vertices)
        {
            std::snprintf (line, sizeof (line), "v %.6f %.6f %.6f\n", v.x, v.y, v.z);
            text += line;
        }

        text += "g\n";

        for (const auto& t : mesh.triangles)
        {
            // OBJ counts vertices from 1, so each index is written with 1 added.
            std::snprintf (line, sizeof (line), "f %d %d %d\n", t[0] + 1, t[1] + 1, t[2] + 1);
            text += line;
        }

        return text;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: klv_model_text_generator OUTPUT_DIRECTORY\n";
        return 1;
    }

    // Files are written one at a time; the first failure ends the run with status 1, and the files
    // before it stay written.
    for (size_t i = 0; i < models.size(); ++i)
    {
        const auto path = std::string (argv[1]) + "/Model" + std::to_string (i) + ".obj";
        // Binary mode keeps each newline as a single byte on every platform.
        std::ofstream file (path, std::ios::binary);
        file << objText ((int) i, models[i]);

        // good() also reports a failed open, since writing to a stream that did not open sets its
        // failbit.
        if (! file.good())
        {
            std::cerr << "klv_model_text_generator: cannot write " << path << "\n";
            return 1;
        }
    }

    return 0;
}
