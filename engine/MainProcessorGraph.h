#pragma once

#include "engine/GraphFactory.h"
#include "engine/GraphUpdater.h"
#include "engine/ProcessorBase.h"

#include <atomic>
#include <cstdint>

namespace tessaline
{

enum class FadeState : std::int32_t { FadingIn = 0, Playing = 1, FadingOut = 2, Idle = 3 };

/** The audio engine: runs the chain built for the current configurations with the master
    gain, and hides every change of configuration behind a fade-out and a fade-in. */
class MainProcessorGraph : public ProcessorBase,
                           public juce::ChangeListener,
                           public IGraphClient
{
public:
    explicit MainProcessorGraph (IProcessorStateProvider* stateProvider,
                                 std::unique_ptr<IGraphFactory> factory = GraphFactory::create());
    ~MainProcessorGraph() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

    ChannelConfigPair getCurrentChannelConfigs();
    FadeState getFadeState() const noexcept { return fadeState.load(); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    std::optional<ChannelConfigPair> getPendingConfig() override;
    void setGraph (ProcessingGraph* graph) override;
    void getRateAndBlockSize (double& sampleRate, int& blockSize) override;
    IProcessorStateProvider* getStateProvider() override;

    static constexpr double fadeDepthDb = 48.0;
    static constexpr double fadeSeconds = 0.05;

protected:
    bool applyBusLayouts (const BusesLayout& layouts) override;

private:
    void prepareChain (ProcessingGraph& built);
    void applyFade (juce::AudioBuffer<float>& buffer, double targetDb);
    double getFadeStepDb (int numSamples) const;

    IProcessorStateProvider* const apvtsManager;

    // Guards the preparation details and every preparation of a chain: a host may prepare
    // on its own thread while the updater hands over a chain on the message thread.
    juce::CriticalSection preparationLock;
    bool prepared = false;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

    GraphUpdater graphUpdater;
    std::atomic<FadeState> fadeState { FadeState::Idle };
    double fadeLevelDb = -fadeDepthDb;
    std::atomic<ProcessingGraph*> activeGraph { nullptr };
    bool fadeInPending = false;
};

} // namespace tessaline
