#pragma once

#include <juce_opengl/juce_opengl.h>

#include <utility>
#include <vector>

namespace artwork
{

/** The wire sphere around the ambisonic marker: an icosahedron whose edges are cut in
    three and pushed out to the sphere (92 corners). Model units, y up, front towards -z. */
class GeodesicSphere
{
public:
    static constexpr float radius = 1.4f;

    using Point = juce::Vector3D<float>;
    std::vector<std::pair<Point, Point>> edges() const;
};

} // namespace artwork
