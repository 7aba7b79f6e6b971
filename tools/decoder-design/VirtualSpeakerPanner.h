#pragma once

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace tessaline
{

using Direction = juce::Vector3D<double>;

/** Vector-base amplitude panning over the convex hull of a layout, made whole by imaginary
    speakers in its holes (above and below a ring, below a layout with height). An imaginary
    speaker's share goes to the real speakers next to it. Every direction gets gains of unit
    energy on the real speakers, so loudness does not depend on where a source is. */
class VirtualSpeakerPanner
{
public:
    /** Directions of the real speakers (unit scene vectors), in channel order. */
    explicit VirtualSpeakerPanner (std::vector<Direction> speakerDirections);

    /** Gains of the real speakers for a unit direction. */
    std::vector<double> getGains (const Direction& direction) const;

    int getNumImaginarySpeakers() const { return (int) (speakers.size() - numReal); }

private:
    struct Face
    {
        int corners[3];
        Direction dual[3];  // dual[k] . d is the weight of corner k in d
    };

    void addImaginarySpeakers();
    void findHullFaces();
    void findDownmix();
    bool solve (const Face& face, const Direction& direction, double (&weights)[3]) const;

    std::vector<Direction> speakers;
    size_t numReal;
    std::vector<Face> faces;
    std::vector<std::vector<int>> realNeighbours;  // per imaginary speaker
};

} // namespace tessaline
