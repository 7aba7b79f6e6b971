#pragma once

#include <juce_core/juce_core.h>

namespace tessaline::ParameterIds
{

// Function-local statics: they exist before any reader, whatever the order of initialisation.
#define KLV_PARAMETER_ID(name) inline const juce::String& name() { static const juce::String id { #name }; return id; }
KLV_PARAMETER_ID (WChannelGain)
KLV_PARAMETER_ID (MasterGain)
KLV_PARAMETER_ID (TranscodingOrder)
KLV_PARAMETER_ID (Panner3D_X)
KLV_PARAMETER_ID (Panner3D_Y)
KLV_PARAMETER_ID (Panner3D_Z)
KLV_PARAMETER_ID (Panner3D_YAW)
KLV_PARAMETER_ID (Panner3D_PITCH)
KLV_PARAMETER_ID (Panner3D_ROLL)
KLV_PARAMETER_ID (Width)
KLV_PARAMETER_ID (Height)
KLV_PARAMETER_ID (Depth)
KLV_PARAMETER_ID (WidthHeightLink)
KLV_PARAMETER_ID (HeightDepthLink)
KLV_PARAMETER_ID (DepthWidthLink)
KLV_PARAMETER_ID (DistanceGainAttStart)
KLV_PARAMETER_ID (DistanceGainAttEnd)
KLV_PARAMETER_ID (DistanceGainAttCurve)
KLV_PARAMETER_ID (DistanceEqGainAttStart)
KLV_PARAMETER_ID (DistanceEqGainAttEnd)
KLV_PARAMETER_ID (DistanceEqGainAttCurve)
KLV_PARAMETER_ID (DistanceAttLink)
KLV_PARAMETER_ID (InputChannelConfig)
KLV_PARAMETER_ID (OutputChannelConfig)
#undef KLV_PARAMETER_ID

/** The scales, which the links may write together. */
inline juce::StringArray scaleIds()     { return { Width(), Height(), Depth() }; }

/** The group's position, which any spherical coordinate moves as a whole. */
inline juce::StringArray positionIds()  { return { Panner3D_X(), Panner3D_Y(), Panner3D_Z() }; }

} // namespace tessaline::ParameterIds
