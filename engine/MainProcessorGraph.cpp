/*
 * Runs the active chain on the audio thread and hides each configuration change behind fades. When
 * the current configurations differ from those of the active chain, processBlock fades out and
 * then clears activeGraph. The updater then sees no active chain, reports the current pair as
 * pending and builds a chain; setGraph prepares that chain and publishes it, and the first block
 * in which it is ready to sound starts a fade-in. activeGraph is the hand-off point between the
 * audio thread and the message thread, and preparationLock keeps host preparation and chain
 * hand-over apart.
 */
#include "engine/MainProcessorGraph.h"

#include "core/ParameterIds.h"
#include "engine/GainProcessor.h"

namespace tessaline
{

namespace
{
    // A master gain at or below this level gives a gain of zero.
    constexpr float masterGainCutDb = -74.99f;
    // The master gain is clamped to at most 2.0, about +6 dB.
    constexpr float masterGainCeiling = 2.0f;
    constexpr double fadeFloorDb = -100.0;

    double dbToGain (double decibels)
    {
        // Levels at or below -100 dB give a gain of zero; a fade never gets that low, since it
        // bottoms out at -fadeDepthDb (-48 dB).
        return juce::Decibels::decibelsToGain (decibels, fadeFloorDb);
    }
}

MainProcessorGraph::MainProcessorGraph (IProcessorStateProvider* stateProvider, std::unique_ptr<IGraphFactory> factory)
    : apvtsManager (stateProvider),
      graphUpdater (this, std::move (factory))
{
}

MainProcessorGraph::~MainProcessorGraph()
{
    if (auto* active = activeGraph.load())
        active->chain.removeChangeListener (this);
}

void MainProcessorGraph::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock lock (preparationLock);

    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;

    if (auto* active = activeGraph.load())
        prepareChain (*active);

    // Each preparation restarts from the bottom of the fade and arms a fade-in for whichever chain
    // sounds next.
    fadeLevelDb = -fadeDepthDb;
    fadeInPending = true;
    fadeState = FadeState::Idle;
    prepared = true;
}

void MainProcessorGraph::releaseResources()
{
    const juce::ScopedLock lock (preparationLock);

    if (auto* active = activeGraph.load())
        active->chain.releaseResources();

    prepared = false;
}

void MainProcessorGraph::prepareChain (ProcessingGraph& built)
{
    built.chain.prepareToPlay (preparedSampleRate, preparedBlockSize);
}

void MainProcessorGraph::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto* active = activeGraph.load();

    if (active == nullptr)
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();

        return;
    }

    // Any difference, even during a fade-in, starts a fade-out; the chain keeps running until it
    // has faded to the bottom.
    if (getCurrentChannelConfigs() != active->configs)
        fadeState = FadeState::FadingOut;

    // The parameter is in decibels and is read on every block, so gain changes reach the chain
    // within one block.
    const auto masterGain = juce::Decibels::decibelsToGain (apvtsManager->getValue (ParameterIds::MasterGain()), masterGainCutDb);
    active->gainProcessor->setGain (juce::jlimit (0.0f, masterGainCeiling, masterGain));

    active->chain.processBlock (buffer, midi);

    // A chain still being prepared, or one with a stage still loading, is silent: its
    // fade-in waits until it sounds.
    if (fadeState != FadeState::FadingOut && fadeInPending && active->chain.isReadyToSound())
    {
        fadeState = FadeState::FadingIn;
        fadeInPending = false;
    }

    // For example, at 48 kHz with 480-sample blocks the step is 48 * 480 / (0.05 * 48000) = 9.6
    // dB, so a full fade takes five blocks.
    const auto step = getFadeStepDb (buffer.getNumSamples());

    switch (fadeState.load())
    {
        case FadeState::FadingOut:
            // Each fade-out block ramps down one step and stops at -48 dB; reaching that depth
            // ends the fade, and the chain is dropped.
            applyFade (buffer, juce::jmax (-fadeDepthDb, fadeLevelDb - step));

            if (fadeLevelDb <= -fadeDepthDb)
            {
                fadeInPending = true;
                fadeState = FadeState::Idle;
                // The last touch of this chain by the audio thread: from here on the updater may delete it.
                activeGraph.exchange (nullptr);
            }
            break;

        case FadeState::FadingIn:
            // Each fade-in block ramps up one step, clamped at 0 dB; reaching 0 dB means the fade
            // is complete.
            applyFade (buffer, juce::jmin (0.0, fadeLevelDb + step));

            if (fadeLevelDb >= 0.0)
                fadeState = FadeState::Playing;
            break;

        case FadeState::Playing:
        case FadeState::Idle:
            break;
    }
}

double MainProcessorGraph::getFadeStepDb (int numSamples) const
{
    const auto sampleRate = getSampleRate();

    // Before any preparation there is no rate to fade over: a fade then completes at once.
    if (sampleRate <= 0.0)
        return fadeDepthDb;

    return fadeDepthDb * numSamples / (fadeSeconds * sampleRate);
}

void MainProcessorGraph::applyFade (juce::AudioBuffer<float>& buffer, double targetDb)
{
    // Both ends are clamped to 0 dB, so a fade never boosts the signal; fadeLevelDb keeps the end
    // level, which is where the next block's ramp starts.
    const auto startDb = juce::jmin (0.0, fadeLevelDb);
    const auto endDb = juce::jmin (0.0, targetDb);

    buffer.applyGainRamp (0, buffer.getNumSamples(), (float) dbToGain (startDb), (float) dbToGain (endDb));
    fadeLevelDb = endDb;
}

bool MainProcessorGraph::applyBusLayouts (const BusesLayout& layouts)
{
    // A layout that the active chain refuses is refused as a whole, before the base class takes it
    // on.
    if (auto* active = activeGraph.load())
        if (! active->chain.setBusesLayout (layouts))
            return false;

    return ProcessorBase::applyBusLayouts (layouts);
}

ChannelConfigPair MainProcessorGraph::getCurrentChannelConfigs()
{
    return { apvtsManager->getChannelConfig (false), apvtsManager->getChannelConfig (true) };
}

std::optional<ChannelConfigPair> MainProcessorGraph::getPendingConfig()
{
    // While a chain is active nothing is pending; this is what keeps the updater from replacing a
    // chain that is running.
    if (activeGraph.load() != nullptr)
        return std::nullopt;

    return getCurrentChannelConfigs();
}

void MainProcessorGraph::setGraph (ProcessingGraph* graph)
{
    graph->chain.addChangeListener (this);

    const juce::ScopedLock lock (preparationLock);

    // Prepared before it is published, so the audio thread never runs a chain that is
    // being prepared.
    if (prepared)
        prepareChain (*graph);

    // Publication is the last step, done after preparation under the lock.
    activeGraph.exchange (graph);
}

void MainProcessorGraph::getRateAndBlockSize (double& sampleRateOut, int& blockSizeOut)
{
    const juce::ScopedLock lock (preparationLock);
    sampleRateOut = preparedSampleRate;
    blockSizeOut = preparedBlockSize;
}

IProcessorStateProvider* MainProcessorGraph::getStateProvider()
{
    return apvtsManager;
}

} // namespace tessaline
