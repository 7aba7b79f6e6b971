#pragma once

#include "core/AttenuationTypes.h"

#include <juce_opengl/juce_opengl.h>

namespace tessaline
{

struct IParameterValueProvider;

/** The settings of one kind of distance attenuation and the factor they give a position. */
template <typename T>
class SpatialAttenuation
{
public:
    explicit SpatialAttenuation (IParameterValueProvider& parametersToUse) : parameters (parametersToUse) {}
    virtual ~SpatialAttenuation() = default;

    virtual T getFarGain()   { return farGain; }
    virtual T getNearGain()  { return nearGain; }
    virtual T getStart() = 0;
    virtual T getEnd() = 0;
    virtual AttenuationCurve getCurve() = 0;
    virtual AttenuationShape getShape()  { return AttenuationShape::Spherical; }

    /** A function of the distance from the scene centre. */
    T getAttenuation (const juce::Vector3D<double>& position);

protected:
    IParameterValueProvider& parameters;

private:
    T ramp (T distance);
    T shape (T ramped);

    T nearGain { 1 }, farGain { 0 };
};

/** Reads its settings from one start, end and curve parameter. */
class ParameterAttenuation : public SpatialAttenuation<float>
{
public:
    ParameterAttenuation (IParameterValueProvider& parameters,
                          const juce::String& startId, const juce::String& endId, const juce::String& curveId);

    float getStart() override;
    float getEnd() override;
    AttenuationCurve getCurve() override;

private:
    const juce::String startId, endId, curveId;
};

class SpatialGainAttenuation : public ParameterAttenuation
{
public:
    explicit SpatialGainAttenuation (IParameterValueProvider& parameters);
};

class SpatialEqGainAttenuation : public ParameterAttenuation
{
public:
    explicit SpatialEqGainAttenuation (IParameterValueProvider& parameters);
};

} // namespace tessaline
