/*
 * Every 50 ms on the message thread, asks the client whether a configuration is pending. If one
 * is, it drops the chain it built last, then builds a new one at the client's prepared rate and
 * block size and hands it over.
 */
#include "engine/GraphUpdater.h"

namespace tessaline
{

GraphUpdater::GraphUpdater (IGraphClient* clientToServe, std::unique_ptr<IGraphFactory> factoryToUse)
    : client (clientToServe), factory (std::move (factoryToUse))
{
    startTimer (50);
}

GraphUpdater::~GraphUpdater()
{
    // The timer stops first, so no callback can build a chain while the members are destroyed.
    stopTimer();
    graph.reset();
    factory.reset();
}

void GraphUpdater::timerCallback()
{
    const auto pending = client->getPendingConfig();

    if (! pending.has_value())
        return;

    // A configuration is pending only while the client runs no chain.
    graph.reset();

    double sampleRate = 0.0;
    int blockSize = 0;
    client->getRateAndBlockSize (sampleRate, blockSize);

    graph = factory->createGraph (client->getStateProvider(), *pending, sampleRate, blockSize);
    client->setGraph (graph.get());
}

} // namespace tessaline
