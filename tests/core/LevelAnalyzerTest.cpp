/*
 * Drives a LevelAnalyzer by hand to check its windowed peak and RMS metering. The analyser reads
 * time from a lambda over the fixture's own counter, and each tick advances that counter by 16 ms
 * before calling timerCallback, so hold and fall behaviour is tested without real time passing.
 * Audio blocks go in through push, and levels come out in peakLevels and rmsLevels, one entry per
 * channel set with setNumChannels before prepare. Further tests cover channel mismatch, heap use
 * during push, and preparation racing the ticks.
 */
#include "core/LevelAnalyzer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // With 16 ms per tick and holdMs at 60, the first tick past the hold is the fourth, at 64 ms.
    constexpr int tickMs = 16;
    constexpr int holdMs = 60;

    /** An analyser on a clock that moves only when the test says so; its ticks are
        driven by hand. */
    class LevelAnalyzerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The real timer is stopped so that only tick() runs the callback and the clock never
            // moves on its own.
            analyzer.stopTimer();
        }

        void prepare (int numChannels, double sampleRate)
        {
            analyzer.setNumChannels (numChannels);
            // The 30.0 is the window in milliseconds: 48000 Hz × 30 ms gives 1440 samples, and
            // 44100 Hz gives 1323.
            analyzer.prepare (sampleRate, 30.0, holdMs);
        }

        void push (int numSamples, float value, int numChannels = 1)
        {
            // A fresh buffer per call, with every channel filled with the same value, so peak and
            // RMS both equal its magnitude.
            juce::AudioBuffer<float> block (numChannels, numSamples);

            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), value, numSamples);

            analyzer.push (block);
        }

        void tick()
        {
            now += tickMs;
            analyzer.timerCallback();
        }

        /** Ticks until the first channel's peak differs from what it is now; the time
            since the start, or -1 when it never changes within a second. */
        juce::int64 ticksUntilPeakChanges()
        {
            const auto start = now;
            const auto before = analyzer.peakLevels[0];

            // Bounded at one simulated second, so a level that never changes ends the loop and
            // returns -1.
            while (now - start < 1000)
            {
                tick();

                if (analyzer.peakLevels[0] != before)
                    return now - start;
            }

            return -1;
        }

        // Declared before analyzer so the counter is initialised before the clock lambda can read
        // it.
        juce::int64 now = 1'000'000;
        LevelAnalyzer analyzer { [this] { return now; } };
    };
}

TEST_F (LevelAnalyzerTest, measuresPeakAndRmsOfEachChannel)
{
    const auto sampleRate = 48000.0;
    prepare (3, sampleRate);

    juce::AudioBuffer<float> block (3, 2048);
    block.clear();

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        // Channel 0 is a 1 kHz sine with peak 1 and RMS 1/√2 ≈ 0.70711. Channel 1 is a constant
        // 0.5. Channel 2 alternates -0.25 and 0.125, so its peak is 0.25 and its RMS is √((0.0625
        // + 0.015625) / 2) ≈ 0.1976.
        block.setSample (0, i, (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / sampleRate));
        block.setSample (1, i, 0.5f);
        block.setSample (2, i, i % 2 == 0 ? -0.25f : 0.125f);
    }

    analyzer.push (block);
    tick();

    const struct { float peak, rms, tolerance; } expected[] = {
        { 1.0f, 0.70711f, 0.001f },
        { 0.5f, 0.5f, 1.0e-6f },
        { 0.25f, (float) std::sqrt ((0.0625 + 0.015625) / 2.0), 1.0e-4f },
    };

    for (int ch = 0; ch < 3; ++ch)
    {
        EXPECT_NEAR (analyzer.peakLevels[ch], expected[ch].peak, expected[ch].tolerance) << "channel " << ch;
        EXPECT_NEAR (analyzer.rmsLevels[ch], expected[ch].rms, expected[ch].tolerance) << "channel " << ch;
    }
}

TEST_F (LevelAnalyzerTest, aWindowIsCompleteOneSampleShortOfItsLength)
{
    // Without preparation the window is 4096 samples; prepared windows follow rate × 30 ms.
    const struct { double sampleRate; int window; } cases[] = {
        { 0.0, 4096 },   // not prepared yet
        { 48000.0, 1440 },
        { 44100.0, 1323 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        analyzer.setNumChannels (1);

        if (c.sampleRate > 0.0)
            analyzer.prepare (c.sampleRate, 30.0, holdMs);

        tick();
        tick();   // quiet ticks: a fresh hold runs from here

        // Pushing window - 2 samples leaves the window two short, so nothing is measured yet; the
        // single sample pushed next brings it to window - 1, which counts as complete.
        push (c.window - 2, 0.5f);
        tick();
        EXPECT_EQ (analyzer.peakLevels[0], 0.0f) << "measured before the window was full";

        // The last sample completes the window; what follows it has no room and is dropped.
        push (1, 0.5f);
        push (100, 1.0f);
        tick();
        EXPECT_EQ (analyzer.peakLevels[0], 0.5f);
        EXPECT_EQ (analyzer.rmsLevels[0], 0.5f);
    }
}

TEST_F (LevelAnalyzerTest, levelsHoldForTheHoldTimeThenFallOrMeasureWhatArrived)
{
    const struct { const char* name; int samplesAfter; float level; } cases[] = {
        { "signal stopped", 0, 0.0f },
        { "lone short block", 100, 0.25f },   // averaged over its own samples only
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prepare (1, 48000.0);
        // 1439 samples complete the 1440-sample window at 48 kHz, so the first tick already
        // measures 0.5.
        push (1439, 0.5f);
        tick();
        ASSERT_EQ (analyzer.peakLevels[0], 0.5f);

        push (c.samplesAfter, c.level);
        const auto changedAfter = ticksUntilPeakChanges();

        // The peak must hold past 60 ms and then change within two more ticks; at 16 ms per tick,
        // the change shows at 64 or 80 ms.
        EXPECT_GT (changedAfter, holdMs);
        EXPECT_LE (changedAfter, holdMs + 2 * tickMs);
        EXPECT_EQ (analyzer.peakLevels[0], c.level);
        EXPECT_FLOAT_EQ (analyzer.rmsLevels[0], c.level);
    }
}

TEST_F (LevelAnalyzerTest, channelCountsFollowSetNumChannels)
{
    // The counts include 0 and drop from 24 to smaller sizes, so the arrays must shrink as well as
    // grow.
    for (auto count : { 24, 2, 0, 1 })
    {
        SCOPED_TRACE (count);
        prepare (count, 48000.0);

        juce::Array<float> levels;
        levels.insertMultiple (0, 0.0f, count);
        EXPECT_EQ (analyzer.peakLevels, levels);
        EXPECT_EQ (analyzer.rmsLevels, levels);

        // 2000 samples exceed the 1440-sample window, so a single tick measures every channel.
        push (2000, 0.5f, count);
        tick();
        levels.fill (0.5f);
        EXPECT_EQ (analyzer.peakLevels, levels);
        EXPECT_EQ (analyzer.rmsLevels, levels);
    }
}

TEST_F (LevelAnalyzerTest, channelsMissingFromTheBlockMeasureZeroAndExtraOnesAreIgnored)
{
    prepare (2, 48000.0);

    // A one-channel block in a two-channel analyser leaves channel 1 at zero; a three-channel
    // block's third channel is ignored, and two entries remain.
    push (1439, 0.5f, 1);
    tick();
    EXPECT_EQ (analyzer.peakLevels[0], 0.5f);
    EXPECT_EQ (analyzer.peakLevels[1], 0.0f);
    EXPECT_EQ (analyzer.rmsLevels[1], 0.0f);

    push (1439, 0.5f, 3);
    tick();
    EXPECT_EQ (analyzer.peakLevels, juce::Array<float> (0.5f, 0.5f));
}

TEST_F (LevelAnalyzerTest, pushingNeverTouchesTheHeap)
{
    prepare (24, 48000.0);
    juce::AudioBuffer<float> block (24, 512);
    block.clear();

    // The 48 kHz window completes at 1439 samples, so two 512-sample pushes (1024) fit, the third
    // crosses the limit, and the fourth finds the window full.
    for (int i = 0; i < 4; ++i)   // includes blocks that only partly fit
        EXPECT_EQ (klvtest::countAllocations ([&] { analyzer.push (block); }), klvtest::AllocationCount {});
}

TEST_F (LevelAnalyzerTest, aPreparationOffTheMessageThreadIsSafeWhileTicksRun)
{
    std::atomic<bool> done { false };
    juce::AudioBuffer<float> block (24, 2048);
    block.clear();

    // Blocks come between preparations, as from a host's audio thread.
    std::thread host ([&]
    {
        // 12 × 24 = 288 preparations cycle through 1 to 24 channels and alternate two rates; the
        // last, i = 287, gives 1 + 287 % 24 = 24 channels, the count checked at the end.
        for (int i = 0; i < 12 * 24; ++i)   // ends on 24 channels
        {
            analyzer.setNumChannels (1 + i % 24);
            analyzer.prepare (i % 2 == 0 ? 48000.0 : 44100.0, 30.0, holdMs);
            analyzer.push (block);
        }

        done = true;
    });

    // The main thread keeps ticking while the host thread runs, so timerCallback reads levels
    // while preparations resize them.
    while (! done)
        tick();

    host.join();
    EXPECT_EQ (analyzer.peakLevels.size(), 24);
}
