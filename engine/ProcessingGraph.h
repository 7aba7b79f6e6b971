#pragma once

#include "core/ChannelConfigs.h"
#include "core/ParameterInterfaces.h"
#include "engine/ProcessingChain.h"

#include <memory>

namespace tessaline
{

class AmbisonicDecoder;
class AmbisonicEncoder;
class AmbisonicSceneRotator;
class AmbisonicTranscoder;
class BinauralProcessor;
class FormatConverter;
class GainProcessor;
class Panner3D;

/** The input and the output configuration that one chain is built for. */
struct ChannelConfigPair
{
    ChannelConfigId input = -1;
    ChannelConfigId output = -1;

    bool operator== (const ChannelConfigPair& other) const noexcept { return input == other.input && output == other.output; }
    bool operator!= (const ChannelConfigPair& other) const noexcept { return ! operator== (other); }
};

/** A chain built for a pair of configurations: the chain, which owns its processors, and
    each processor by its role (null where the chain has no such stage). */
struct ProcessingGraph
{
    ProcessingChain chain;
    ChannelConfigPair configs;
    AmbisonicDecoder* decoder = nullptr;
    AmbisonicEncoder* encoder = nullptr;
    AmbisonicTranscoder* transcoder = nullptr;
    AmbisonicSceneRotator* rotator = nullptr;
    FormatConverter* formatConverter = nullptr;
    GainProcessor* gainProcessor = nullptr;
    Panner3D* panner = nullptr;
    BinauralProcessor* binauralProcessor = nullptr;
};

/** Builds the chain for a pair of configurations. */
struct IGraphFactory
{
    virtual ~IGraphFactory() = default;
    virtual std::unique_ptr<ProcessingGraph> createGraph (IProcessorStateProvider* provider,
                                                          ChannelConfigPair configs,
                                                          double sampleRate,
                                                          int blockSize) = 0;
};

} // namespace tessaline
