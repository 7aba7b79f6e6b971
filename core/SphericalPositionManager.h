#pragma once

#include "core/ParameterIds.h"
#include "core/PositionMath.h"
#include "core/SceneUpdate.h"

#include <cmath>

namespace tessaline
{

/** Keeps the group position as radius, azimuth and elevation in step with X, Y and Z.
    The owner (the parameter manager) reads and writes the fields on the message thread. */
template <typename T>
class SphericalPositionManager : public juce::AudioProcessorValueTreeState::Listener
{
public:
    SphericalPositionManager (IParameterValueProvider& parametersToUse, ICartesianPositionProvider& positionToUse)
        : parameters (parametersToUse),
          position (positionToUse),
          watchedIds { ParameterIds::Panner3D_X(), ParameterIds::Panner3D_Y(), ParameterIds::Panner3D_Z() }
    {
        startWatching (*this, parameters, watchedIds);
        update();
    }

    ~SphericalPositionManager() override
    {
        stopWatching (*this, parameters, watchedIds);
        masterReference.clear();
    }

    void update() { update (position.getPosition()); }

    void update (const juce::Vector3D<double>& v)
    {
        radius = (T) std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);

        // At the centre the direction is undefined: the angles stay where they were.
        if (radius < (T) 0.0001)
            return;

        const auto a = (T) std::atan2 (v.x, v.y);

        if (flipped)
        {
            azimuth = (T) wrapAngle (a + pi);
            elevation = pi - (T) elevationOf (v);
        }
        else
        {
            azimuth = a;
            elevation = (T) elevationOf (v);
        }
    }

    void parameterChanged (const juce::String& id, float) override
    {
        if (watchedIds.contains (id))
            messageThreadUpdate.request();
    }

    const T pi = (T) 3.141592653589793;
    const T halfPi = (T) 1.5707963267948966;

    /** Set when the last elevation written through the controller lay beyond a pole. */
    bool flipped = false;
    T radius {}, azimuth {}, elevation {};

private:
    IParameterValueProvider& parameters;
    ICartesianPositionProvider& position;
    const juce::StringArray watchedIds;
    MessageThreadUpdate<SphericalPositionManager> messageThreadUpdate { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SphericalPositionManager)
};

} // namespace tessaline
