#pragma once

#include "engine/ProcessingGraph.h"

#include <juce_events/juce_events.h>

#include <optional>

namespace tessaline
{

/** What the updater needs from the graph that runs its chains. */
struct IGraphClient
{
    virtual ~IGraphClient() = default;
    /** The configurations to build a chain for now, if any. */
    virtual std::optional<ChannelConfigPair> getPendingConfig() = 0;
    /** Takes a freshly built chain into use; the caller keeps ownership. */
    virtual void setGraph (ProcessingGraph* graph) = 0;
    virtual void getRateAndBlockSize (double& sampleRate, int& blockSize) = 0;
    virtual IProcessorStateProvider* getStateProvider() = 0;
};

/** Polls its client on the message thread and builds a chain whenever none is in use.
    It owns the chain it built last and deletes it only once the client has dropped it. */
class GraphUpdater : public juce::Timer
{
public:
    GraphUpdater (IGraphClient* client, std::unique_ptr<IGraphFactory> factory);
    ~GraphUpdater() override;

    void timerCallback() override;

private:
    IGraphClient* client;
    std::unique_ptr<IGraphFactory> factory;
    std::unique_ptr<ProcessingGraph> graph;

    JUCE_DECLARE_NON_COPYABLE (GraphUpdater)
};

} // namespace tessaline
