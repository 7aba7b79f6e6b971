#pragma once

#include "AllRoundDecoder.h"

namespace tessaline
{

/** How a decoder truncated at an order renders plane waves from every direction of the sphere:
    the energy over the sphere (mean and spread between loudest and quietest, in dB) and the
    angle between the energy vector and the true direction, over the sphere and on the horizon. */
struct DecoderFigures
{
    double meanEnergyDb = 0.0;
    double energySpreadDb = 0.0;
    double meanEnergyVectorLength = 0.0;
    double meanErrorDegrees = 0.0;
    double maxErrorDegrees = 0.0;
    double horizonMeanErrorDegrees = 0.0;
    double horizonMaxErrorDegrees = 0.0;
};

DecoderFigures measureDecoder (const DesignedDecoder& decoder, int order);

/** A speaker source carried round a horizontal circle outside the cube, as the transcoder
    renders it: panned onto the cube corners, encoded, cut to the order and decoded. The
    largest distance of its energy from the mean round the circle, in dB. */
double measureTranscodedCircleDb (const DesignedDecoder& decoder, int order);

} // namespace tessaline
