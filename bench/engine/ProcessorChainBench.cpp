/*
 * Runs the whole plug-in on a table of channel configurations, registering one benchmark per row
 * for blocks of 512 and 64 samples; each instance plays until settled before timing starts, then
 * reports what it holds and its real-time core share.
 */
#include "InstanceMemory.h"
#include "RealTimeShare.h"
#include "support/ChainCase.h"
#include "support/RunningProcessor.h"

// The whole plug-in on the chains that cost the most or are used the most; "core%" is the
// share of one core it takes to keep up with real time, "heap", "rss" and "threads" what
// one playing instance holds.

namespace
{

constexpr double sampleRate = 48000.0;

using Chain = klvtest::ChainCase;

// Each row gives the input and output configuration, their channel counts, and a transcoding order
// or null to leave that setting unset; the counts size the buffers and the running processor.
const Chain chains[] {
    { "Stereo", "Binaural(QSB)", 2, 2, nullptr },
    { "7.1.4ch", "Binaural(QSB)", 12, 2, nullptr },
    { "22.2ch", "Binaural(QSB)", 24, 2, nullptr },
    { "22.2ch", "22.2ch", 24, 24, "1" },
    { "22.2ch", "22.2ch", 24, 24, "3" },
    { "22.2ch", "22.2ch", 24, 24, "7" },
    { "22.2ch", "7.1.4ch", 24, 12, "7" },
    { "7th Order Ambisonic", "22.2ch", 64, 24, nullptr },
    { "7th Order Ambisonic", "7th Order Ambisonic", 64, 64, nullptr },
    { "1st Order Ambisonic", "Binaural(QSB)", 4, 2, nullptr },
    { "3rd Order Ambisonic(FuMa)", "5.1ch", 16, 6, nullptr },
};

void runChain (benchmark::State& state, const Chain& chain)
{
    const auto blockSize = (int) state.range (0);
    // Settings are given by parameter name; TranscodingOrder is added only for rows that name one,
    // so the other rows run with the processor's own value for it.
    klvtest::RunningProcessor::Settings settings { { "InputChannelConfig", chain.input }, { "OutputChannelConfig", chain.output } };
    if (chain.transcodingOrder != nullptr)
        settings.emplace_back ("TranscodingOrder", chain.transcodingOrder);

    // The buffer takes the larger channel count because processing is in place: 22.2ch to
    // Binaural(QSB) needs 24 channels, 7th Order Ambisonic to 22.2ch 64; only the input channels
    // get noise, between -0.1 and 0.1.
    juce::AudioBuffer<float> input (std::max (chain.inputs, chain.outputs), blockSize), block (input);
    juce::Random random (1);
    for (int channel = 0; channel < chain.inputs; ++channel)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * 0.1f);

    // The status is read before the instance is built, so heap, rss and threads include what it
    // allocated while playing until settled.
    const auto before = klvtest::ProcessStatus::now();
    klvtest::RunningProcessor running (chain.inputs, chain.outputs, settings, blockSize, sampleRate);

    // A chain that never settles is reported as an error and not timed at all, rather than timing
    // an instance that has not yet sounded.
    if (! running.playUntilSettled (input))
    {
        state.SkipWithError ("the chain never sounded");
        return;
    }

    klvbench::reportInstanceMemory (state, before, klvtest::ProcessStatus::now());

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        running.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    klvbench::reportRealTimeShare (state, blockSize, sampleRate);
}

// Registration runs during static initialisation, before main reads the benchmark flags; the
// chain/ prefix lets a filter select or skip all rows at once.
const bool registered = []
{
    for (const auto& chain : chains)
    {
        const auto name = "chain/" + chain.describe();
        benchmark::RegisterBenchmark (name.toRawUTF8(), runChain, chain)->Arg (512)->Arg (64)->Unit (benchmark::kMicrosecond);
    }

    return true;
}();

} // namespace
