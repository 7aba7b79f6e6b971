// Sixteen instances of the built bundle in one host process, each on a chain of its own,
// loaded, rendered concurrently and unloaded again and again: nothing may crash, and
// neither memory nor threads may stay behind once the instances are gone.

#include "klvhost/ParameterControl.h"
#include "klvhost/PluginHost.h"
#include "support/ChainCase.h"
#include "support/MessagePump.h"
#include "support/ProcessStatus.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Chain = klvtest::ChainCase;

// Half of them binaural, so that eight renderers load their responses at once. The
// framework's host carries no bus of 64 channels: seventh-order streams travel on 24.
const Chain chains[] {
    { "Stereo", "5.1ch", 2, 6, "3" },
    { "7.1.4ch", "22.2ch", 12, 24, "7" },
    { "7th Order Ambisonic", "22.2ch", 24, 24, nullptr },
    { "1st Order Ambisonic", "Quad", 4, 4, nullptr },
    { "22.2ch", "7th Order Ambisonic", 24, 24, nullptr },
    { "3rd Order Ambisonic(FuMa)", "5.1ch", 16, 6, nullptr },
    { "5.1ch", "8ch Cube", 6, 8, nullptr },
    { "Mono", "Stereo", 1, 2, "1" },
    { "Stereo", "Binaural(QSB)", 2, 2, nullptr },
    { "7.1.4ch", "Binaural(QSB)", 12, 2, nullptr },
    { "22.2ch", "Binaural(QSB)", 24, 2, nullptr },
    { "1st Order Ambisonic", "Binaural(QSB)", 4, 2, nullptr },
    { "3rd Order Ambisonic", "Binaural(QSB)", 16, 2, nullptr },
    { "2nd Order Ambisonic(FuMa)", "Binaural(QSB)", 9, 2, nullptr },
    { "5.1ch", "Binaural(QSB)", 6, 2, nullptr },
    { "Mono", "Binaural(QSB)", 1, 2, nullptr },
};

juce::File bundle()
{
    // The library sits in <bundle>/Contents/<architecture>-linux/.
    return juce::File (KLV_VST3_LIBRARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

/** One instance of the bundle, loaded as klvhost loads it, on buses for its chain and prepared. */
class HostedChain
{
public:
    explicit HostedChain (const Chain& chainToRun)
        : chain (chainToRun), host (bundle(), sampleRate, blockSize), instance (host.getInstance())
    {
        host.negotiateLayout (chain.inputs, chain.outputs);

        if (! host.canRender())
            throw std::runtime_error ("the host cannot carry the buses of " + chain.describe().toStdString());

        tessaline::host::ParameterControl parameters (instance);
        parameters.setFromText (juce::String ("Input Channel Config=") + chain.input);
        parameters.setFromText (juce::String ("Output Channel Config=") + chain.output);

        if (chain.transcodingOrder != nullptr)
            parameters.setFromText (juce::String ("Transcoding Ambisonic Order=") + chain.transcodingOrder);

        instance.prepareToPlay (sampleRate, blockSize);
    }

    /** Renders noise until the chain sounds, through its fade-in, then for a stretch in
        which every block must sound and stay finite. Returns what went wrong, if anything. */
    juce::String play()
    {
        // The chain is built on the plug-in's message thread and binaural responses load in
        // the background: give them time, at a few times real-time pace.
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) klvtest::patienceMilliseconds;

        while (render() == 0.0f)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return "never sounded";

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        for (int played = 0; played < fadeInSamples; played += blockSize)
            render();

        for (int played = 0; played < checkedSamples; played += blockSize)
        {
            const auto peak = render();

            if (! std::isfinite (peak))
                return "rendered a non-finite sample";

            if (peak < soundingPeak)
                return "fell to a peak of " + juce::String (peak) + " after its fade-in";
        }

        return {};
    }

    /** Renders a few blocks at a few times real-time pace, long enough for the chain to be
        built but not for binaural responses to load. */
    void playBriefly()
    {
        for (int i = 0; i < 16; ++i)
        {
            render();
            std::this_thread::sleep_for (std::chrono::milliseconds (4));
        }
    }

    const Chain& chain;

private:
    static constexpr int fadeInSamples = 7200;    // 0.15 s: the fade-in takes 0.05 s
    static constexpr int checkedSamples = 4800;
    static constexpr float soundingPeak = 1.0e-3f; // a faded-out chain stays below -48 dB

    /** Renders a block of noise; returns the largest magnitude on the chain's output
        channels, NaN if any sample there is not finite. */
    float render()
    {
        block.clear();

        for (int channel = 0; channel < chain.inputs; ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * 0.1f);

        instance.processBlock (block, midi);
        auto peak = 0.0f;

        for (int channel = 0; channel < chain.outputs; ++channel)
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto sample = block.getSample (channel, i);

                if (! std::isfinite (sample))
                    return std::numeric_limits<float>::quiet_NaN();

                peak = juce::jmax (peak, std::abs (sample));
            }
        }

        return peak;
    }

    tessaline::host::PluginHost host;
    juce::AudioPluginInstance& instance;
    juce::AudioBuffer<float> block { juce::jmax (chain.inputs, chain.outputs), blockSize };
    juce::MidiBuffer midi;
    juce::Random random;
};

/** Every chain renders on a thread of its own while this (message) thread keeps the
    host's message loop going. */
std::vector<juce::String> playConcurrently (const std::vector<std::unique_ptr<HostedChain>>& hosted)
{
    std::vector<juce::String> problems (hosted.size());
    std::atomic<size_t> finished { 0 };
    std::vector<std::thread> threads;

    for (size_t i = 0; i < hosted.size(); ++i)
        threads.emplace_back ([&, i] { problems[i] = hosted[i]->play(); ++finished; });

    while (finished < hosted.size())
        klvtest::pumpMessages (10);

    for (auto& thread : threads)
        thread.join();

    return problems;
}

/** Threads that an instance stopped may take a moment to leave the process (the plug-in
    deletes a dropped chain on its own message thread). */
klvtest::ProcessStatus statusOnceThreadsDropTo (int threads)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) klvtest::patienceMilliseconds;
    auto status = klvtest::ProcessStatus::now();

    while (status.threads > threads && juce::Time::getMillisecondCounter() < deadline)
    {
        klvtest::pumpMessages (20);
        status = klvtest::ProcessStatus::now();
    }

    return status;
}

/** What each of a number of instances added between two moments. */
juce::String perInstance (const klvtest::ProcessStatus& from, const klvtest::ProcessStatus& to, int instances)
{
    const auto mebibytes = [instances] (std::size_t a, std::size_t b) { return juce::String ((double (b) - double (a)) / (1024.0 * 1024.0 * instances), 2); };

    return mebibytes (from.residentBytes, to.residentBytes) + " MiB resident, "
         + mebibytes (from.heapBytes, to.heapBytes) + " MiB heap, "
         + juce::String ((to.threads - from.threads) / (double) instances, 2) + " threads";
}

class ManyInstances : public ::testing::Test
{
protected:
    ManyInstances()
    {
        // The host's timer thread starts with its first timer, from the message loop, and
        // stays for good: started before anything is counted, every thread that an
        // instance brings must leave with it.
        struct : public juce::Timer { void timerCallback() override {} } any;
        any.startTimer (1000);
        any.stopTimer();
        EXPECT_TRUE (klvtest::runPostedMessages());
    }

    /** Loads the chains of one kind and plays them together with those already loaded;
        reports any that did not sound. */
    void loadAndPlay (bool binaural)
    {
        for (const auto& chain : chains)
            if (chain.isBinaural() == binaural)
                hosted.push_back (std::make_unique<HostedChain> (chain));

        const auto problems = playConcurrently (hosted);

        for (size_t i = 0; i < hosted.size(); ++i)
            EXPECT_TRUE (problems[i].isEmpty()) << hosted[i]->chain.describe() << ": " << problems[i];
    }

    /** After a first cycle that warms up the framework's and the heap's caches, every
        cycle must give back its threads and its memory. */
    static void expectNothingLeftBehind (const std::vector<klvtest::ProcessStatus>& unloaded)
    {
        // The heap's bytes in use are exact. Resident memory also holds the pages that the
        // heap's per-thread arenas keep for reuse, which come and go by tens of MiB from one
        // cycle to the next (one cycle of a CI run held 32.7 MiB more and the next gave it
        // back); a leak only grows, so the last cycle tells.
        constexpr double heapToleranceBytesPerCycle = 128.0 * 1024.0;
        constexpr double residentToleranceBytes = 32.0 * 1024.0 * 1024.0;
        const auto& warm = unloaded.front();

        for (size_t cycle = 1; cycle < unloaded.size(); ++cycle)
        {
            SCOPED_TRACE ("after cycle " + std::to_string (cycle));
            const auto& status = unloaded[cycle];
            EXPECT_EQ (status.threads, warm.threads);
            EXPECT_LE (double (status.heapBytes) - double (warm.heapBytes), heapToleranceBytesPerCycle * (double) cycle);
        }

        EXPECT_LE (double (unloaded.back().residentBytes) - double (warm.residentBytes), residentToleranceBytes);
    }

    std::vector<std::unique_ptr<HostedChain>> hosted;
};

} // namespace

TEST_F (ManyInstances, sixteenChainsLoadPlayAndUnloadRepeatedlyWithoutLeavingMemoryOrThreadsBehind)
{
    constexpr int cycles = 5;
    constexpr int instancesOfEachKind = (int) std::size (chains) / 2;
    constexpr int loaderThreadsPerRenderer = 16;

    std::vector<klvtest::ProcessStatus> unloaded;

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));
        const auto before = klvtest::ProcessStatus::now();

        loadAndPlay (false);
        const auto withPlainChains = klvtest::ProcessStatus::now();
        loadAndPlay (true);
        // Threads of the default chains that the binaural instances replaced may still be leaving.
        const auto withAll = statusOnceThreadsDropTo (withPlainChains.threads + instancesOfEachKind * loaderThreadsPerRenderer);

        EXPECT_EQ (withAll.threads - withPlainChains.threads, instancesOfEachKind * loaderThreadsPerRenderer)
            << "each binaural renderer runs its loader threads, and nothing else stays";

        hosted.clear();
        unloaded.push_back (statusOnceThreadsDropTo (before.threads));

        std::cout << "cycle " << cycle << ": per plain instance " << perInstance (before, withPlainChains, instancesOfEachKind)
                  << "; per binaural instance " << perInstance (withPlainChains, withAll, instancesOfEachKind)
                  << "; per instance " << perInstance (before, withAll, 2 * instancesOfEachKind) << std::endl;
    }

    expectNothingLeftBehind (unloaded);
}

TEST_F (ManyInstances, instancesUnloadedWhileTheirResponsesStillLoadLeaveNothingBehind)
{
    std::vector<klvtest::ProcessStatus> unloaded;

    for (int cycle = 0; cycle < 4; ++cycle)
    {
        const auto before = klvtest::ProcessStatus::now();

        for (const auto& chain : chains)
            hosted.push_back (std::make_unique<HostedChain> (chain));

        for (auto& instance : hosted)
            instance->playBriefly();

        hosted.clear();
        unloaded.push_back (statusOnceThreadsDropTo (before.threads));
    }

    expectNothingLeftBehind (unloaded);
}
