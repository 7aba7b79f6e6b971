/*
 * Turns a position's distance from the origin into a gain between a near and a far value, through
 * a ramp from start to end and a chosen curve. The parameter-backed subclasses read start, end and
 * curve from their parameters on every call.
 */
#include "core/SpatialAttenuation.h"

#include "core/ChannelConfigs.h"
#include "core/ParameterIds.h"
#include "core/ParameterInterfaces.h"

#include <cmath>

namespace tessaline
{

template <typename T>
T SpatialAttenuation<T>::getAttenuation (const juce::Vector3D<double>& position)
{
    const auto distance = (T) std::sqrt (position.x * position.x + position.y * position.y + position.z * position.z);
    // For example, start 1, end 3, a linear curve and a distance of 2 give a ramp of 0.5, and with
    // the default gains of 1 and 0 the result is 0.5.
    return getFarGain() + (getNearGain() - getFarGain()) * shape (ramp (distance));
}

template <typename T>
T SpatialAttenuation<T>::ramp (T distance)
{
    const auto start = getStart();
    const auto end = getEnd();
    distance = std::abs (distance);

    // Inside the start the ramp is 1, which gives the near gain; past the end it is 0, which gives
    // the far gain.
    if (start > distance)
        return 1;

    if (distance > end)
        return 0;

    // A ramp of zero width is a step: fully attenuated from its start on.
    return end > start ? 1 - (distance - start) / (end - start) : 0;
}

template <typename T>
T SpatialAttenuation<T>::shape (T ramped)
{
    switch (getCurve())
    {
        case AttenuationCurve::Cosine:  return std::sin (ramped * (T) 1.5707964f);
        case AttenuationCurve::Linear:  return ramped;
        case AttenuationCurve::Off:     break;
    }

    // The Off curve yields 1, so the near gain applies at every distance.
    return 1;
}

// This explicit instantiation is needed because the member definitions live in this file, so only
// the float version can be linked.
template class SpatialAttenuation<float>;

ParameterAttenuation::ParameterAttenuation (IParameterValueProvider& parametersToUse,
                                            const juce::String& start, const juce::String& end, const juce::String& curve)
    : SpatialAttenuation<float> (parametersToUse), startId (start), endId (end), curveId (curve)
{
}

float ParameterAttenuation::getStart()  { return parameters.getValue (startId); }
float ParameterAttenuation::getEnd()    { return parameters.getValue (endId); }

AttenuationCurve ParameterAttenuation::getCurve()
{
    const auto name = parameters.getValueText (curveId);

    for (const auto& [curve, curveName] : curveNameTable())
        if (curveName == name)
            return (AttenuationCurve) curve;

    // Value text that matches no curve name falls back to Off.
    return AttenuationCurve::Off;
}

SpatialGainAttenuation::SpatialGainAttenuation (IParameterValueProvider& parametersToUse)
    : ParameterAttenuation (parametersToUse, ParameterIds::DistanceGainAttStart(),
                            ParameterIds::DistanceGainAttEnd(), ParameterIds::DistanceGainAttCurve())
{
}

SpatialEqGainAttenuation::SpatialEqGainAttenuation (IParameterValueProvider& parametersToUse)
    : ParameterAttenuation (parametersToUse, ParameterIds::DistanceEqGainAttStart(),
                            ParameterIds::DistanceEqGainAttEnd(), ParameterIds::DistanceEqGainAttCurve())
{
}

} // namespace tessaline
