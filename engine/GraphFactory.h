#pragma once

#include "engine/ProcessingGraph.h"

namespace tessaline
{

/** The routing rules: which processors, in which order and with which layouts, turn an
    input configuration into an output configuration. */
class GraphFactory : public IGraphFactory
{
public:
    static std::unique_ptr<IGraphFactory> create();

    std::unique_ptr<ProcessingGraph> createGraph (IProcessorStateProvider* provider,
                                                  ChannelConfigPair configs,
                                                  double sampleRate,
                                                  int blockSize) override;
};

} // namespace tessaline
