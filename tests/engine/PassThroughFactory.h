#pragma once

#include "engine/GainProcessor.h"
#include "engine/ProcessingGraph.h"

#include <vector>

namespace klvtest
{

/** Builds chains that run two channels straight through the gain stage, so that the
    output shows exactly the gains that the engine applies. Records every build. */
class PassThroughFactory : public tessaline::IGraphFactory
{
public:
    struct Build
    {
        tessaline::ChannelConfigPair configs;
        double sampleRate = 0.0;
        int blockSize = 0;
        tessaline::ProcessingGraph* chain = nullptr;
    };

    std::unique_ptr<tessaline::ProcessingGraph> createGraph (tessaline::IProcessorStateProvider*,
                                                             tessaline::ChannelConfigPair configs,
                                                             double sampleRate,
                                                             int blockSize) override
    {
        auto chain = std::make_unique<tessaline::ProcessingGraph>();
        chain->configs = configs;
        chain->chain.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        chain->chain.connectInput (2);
        chain->gainProcessor = chain->chain.addStage (std::make_unique<tessaline::GainProcessor>(),
                                                      juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());

        builds.push_back ({ configs, sampleRate, blockSize, chain.get() });
        return chain;
    }

    /** Touched on the message thread only. */
    std::vector<Build> builds;
};

} // namespace klvtest
