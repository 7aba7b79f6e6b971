// Loads the built KLV.vst3 as a host does and hands it thousands of damaged saved states in
// one process. Each must load, partly load or be ignored; nothing may crash or hang, the
// host must never see a value outside 0..1, the plug-in must save sound values and render
// finite audio afterwards, and a valid state loaded afterwards must bring back every value.
//
// KLV_STATE_FUZZ_SCALE=n runs n times as many damaged states, with bigger sizes.

#include "support/host/HostedState.h"
#include "support/host/StateMutator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace klvtest;

namespace
{
    const juce::File vst3Library { KLV_VST3_LIBRARY };

    constexpr int casesPerScale = 2000;
    constexpr int batchSize = 50;
    constexpr int largestSize = 100000;
    constexpr juce::int64 seed = 0x4b4c56;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    int fuzzScale()
    {
        return juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("KLV_STATE_FUZZ_SCALE", "1").getIntValue());
    }

    // A VST3 host knows the parameters by number and name only.
    juce::String nameOf (const juce::AudioProcessorParameter& parameter)
    {
        return parameter.getName (1024);
    }

    bool isNormalised (float value)  { return std::isfinite (value) && 0.0f <= value && value <= 1.0f; }

    /** Every value that the plug-in reports to the host and that is not a normalised one. */
    struct ReportedValueWatch : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (! isNormalised (value))
            {
                const std::lock_guard<std::mutex> lock (mutex);
                wrong << "parameter " << index << " reported as " << value << "; ";
            }
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::String take()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return std::exchange (wrong, {});
        }

        std::mutex mutex;
        juce::String wrong;
    };

    /** A valid saved block with what the host shows and the plug-in saves once it is loaded. */
    struct ValidState
    {
        juce::MemoryBlock block;
        std::vector<float> hostValues;
        std::multimap<juce::String, juce::String> savedValues;
        juce::String isAdvanced, isDark;
    };

    class StateFuzz : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            formats.addFormat (new juce::VST3PluginFormat());
            juce::OwnedArray<juce::PluginDescription> types;
            // The library sits in <bundle>/Contents/<architecture>-linux/.
            formats.getFormat (0)->findAllTypesForFile (types, vst3Library.getParentDirectory().getParentDirectory()
                                                                          .getParentDirectory().getFullPathName());
            ASSERT_EQ (types.size(), 1);

            juce::String error;
            subject = formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
            ASSERT_NE (subject, nullptr) << error;
            subject->prepareToPlay (sampleRate, blockSize);
            subject->addListener (&watch);

            learnParameters();
            ASSERT_FALSE (HasFatalFailure());
            makeValidStates();
        }

        void TearDown() override
        {
            if (subject != nullptr)
            {
                subject->removeListener (&watch);
                subject->releaseResources();
            }

            subject.reset();
        }

        //==============================================================================
        // The client's own bypass stays off: a bypassed plug-in renders nothing worth checking.
        juce::MemoryBlock saveWithHostValues (const std::function<float (int)>& valueOf)
        {
            auto& parameters = subject->getParameters();

            for (int i = 0; i < parameters.size(); ++i)
                parameters[i]->setValueNotifyingHost (parameters[i] == subject->getBypassParameter() ? 0.0f : valueOf (i));

            return HostedState::of (*subject).block;
        }

        // Which saved id each parameter of the host is, and its real-unit range, from what the plug-in saves.
        void learnParameters()
        {
            const auto lowest = savedParameterValues (saveWithHostValues ([] (int) { return 0.0f; }));
            idOf.resize ((size_t) subject->getParameters().size());

            for (int i = 0; i < subject->getParameters().size(); ++i)
            {
                const auto highest = savedParameterValues (saveWithHostValues ([i] (int p) { return p == i ? 1.0f : 0.0f; }));

                for (const auto& [id, low] : lowest)
                {
                    const auto high = highest.find (id)->second;

                    if (high != low)
                    {
                        idOf[(size_t) i] = id;
                        ranges[id] = { low.getDoubleValue(), high.getDoubleValue() };
                    }
                }
            }

            // The client adds the bypass parameter, which the plug-in does not save.
            ASSERT_EQ (ranges.size(), lowest.size());
            ASSERT_EQ (ranges.size(), (size_t) subject->getParameters().size() - 1);
        }

        // Every range here is linear: the normalised value of what a block saves for a parameter.
        float normalisedInSaved (const std::multimap<juce::String, juce::String>& saved, size_t index) const
        {
            if (idOf[index].isEmpty())
                return 0.0f;

            const auto [low, high] = ranges.at (idOf[index]);
            return (float) ((saved.find (idOf[index])->second.getDoubleValue() - low) / (high - low));
        }

        // A state to damage, and two whose values all differ (one in the lower, one in the upper
        // half of each range), saved by the plug-in and loaded once before any damage.
        void makeValidStates()
        {
            juce::Random random (seed);
            fuzzBase = withSettings (saveWithHostValues ([&] (int) { return random.nextFloat(); }), true, true);

            for (int k = 0; k < 2; ++k)
                valid[k].block = withSettings (saveWithHostValues ([&] (int) { return 0.05f + 0.5f * (float) k + 0.4f * random.nextFloat(); }),
                                               k == 1, k == 0);

            hosted = HostedState::of (*subject);

            for (int k : { 0, 1 })
            {
                load (valid[k].block);
                ASSERT_FALSE (HasFatalFailure());

                const auto saved = HostedState::of (*subject).block;
                valid[k].hostValues = hostValues();
                valid[k].savedValues = savedParameterValues (saved);
                valid[k].isAdvanced = savedSetting (saved, "isAdvanced");
                valid[k].isDark = savedSetting (saved, "isDark");

                // The host shows what the block saves.
                const auto inBlock = savedParameterValues (valid[k].block);

                for (size_t i = 0; i < idOf.size(); ++i)
                    EXPECT_NEAR (valid[k].hostValues[i], normalisedInSaved (inBlock, i), 1.0e-6f) << nameOf (*subject->getParameters()[(int) i]);
            }

            EXPECT_EQ (valid[0].isDark, "1");
            EXPECT_EQ (valid[1].isAdvanced, "1");
        }

        //==============================================================================
        /** Hands the plug-in a block from this thread, as a host does: what follows reads the result at once. */
        void load (const juce::MemoryBlock& block)
        {
            hosted.load (*subject, block);
        }

        std::vector<float> hostValues() const
        {
            std::vector<float> values;

            for (const auto* parameter : subject->getParameters())
                values.push_back (parameter->getValue());

            return values;
        }

        void render (int blocks, bool timersRunning, const juce::String& after)
        {
            juce::AudioBuffer<float> buffer (juce::jmax (subject->getTotalNumInputChannels(), subject->getTotalNumOutputChannels()), blockSize);
            juce::MidiBuffer midi;

            for (int b = 0; b < blocks; ++b)
            {
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (channel, i, noise.nextFloat() - 0.5f);

                subject->processBlock (buffer, midi);

                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                {
                    const auto* samples = buffer.getReadPointer (channel);
                    ASSERT_TRUE (std::all_of (samples, samples + blockSize, [] (float sample) { return std::isfinite (sample); }))
                        << "non-finite output on channel " << channel << " " << after;
                }

                if (timersRunning)
                    juce::Thread::sleep (10);
            }
        }

        // Renders at about real-time pace, so that the plug-in's message thread builds the chain
        // of a changed configuration meanwhile.
        void renderWithTimersRunning (const juce::String& after)
        {
            render (10, true, after);
        }

        /** What a partly loaded state must leave: values within their ranges, for the host and in what the plug-in saves. */
        void expectSound (const juce::String& after)
        {
            const auto reported = watch.take();
            EXPECT_TRUE (reported.isEmpty()) << reported << after;

            for (const auto* parameter : subject->getParameters())
                EXPECT_TRUE (isNormalised (parameter->getValue())) << nameOf (*parameter) << " shows "
                                                                   << parameter->getValue() << " " << after;

            const auto block = HostedState::of (*subject).block;
            const auto saved = savedParameterValues (block);

            for (const auto& [id, range] : ranges)
            {
                EXPECT_EQ (saved.count (id), 1u) << id << " saved " << saved.count (id) << " times " << after;

                for (auto [entry, end] = saved.equal_range (id); entry != end; ++entry)
                {
                    // As the parameters read it.
                    const auto value = (float) entry->second.getDoubleValue();
                    EXPECT_TRUE (entry->second.trim().containsOnly ("0123456789.+-eE") && (float) juce::jmin (range.first, range.second) <= value
                                 && value <= (float) juce::jmax (range.first, range.second))
                        << id << " saved as '" << entry->second.substring (0, 40) << "' " << after;
                }
            }

            // What it saves now, it loads again as it is.
            const auto values = hostValues();
            load (block);
            ASSERT_FALSE (HasFatalFailure());
            EXPECT_EQ (hostValues(), values) << after;
            EXPECT_EQ (HostedState::of (*subject).block, block) << after;

            render (2, false, after);
        }

        void expectRestores (const ValidState& state, const juce::String& after)
        {
            load (state.block);
            ASSERT_FALSE (HasFatalFailure());

            const auto values = hostValues();

            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_NEAR (values[i], state.hostValues[i], 1.0e-6f) << nameOf (*subject->getParameters()[(int) i]) << " " << after;

            const auto saved = HostedState::of (*subject).block;
            EXPECT_EQ (savedParameterValues (saved), state.savedValues) << after;
            EXPECT_EQ (savedSetting (saved, "isAdvanced"), state.isAdvanced) << after;
            EXPECT_EQ (savedSetting (saved, "isDark"), state.isDark) << after;
        }

        juce::AudioPluginFormatManager formats;
        std::unique_ptr<juce::AudioPluginInstance> subject;
        ReportedValueWatch watch;
        HostedState hosted;
        std::vector<juce::String> idOf;
        std::map<juce::String, std::pair<double, double>> ranges;
        ValidState valid[2];
        juce::MemoryBlock fuzzBase;
        juce::Random noise { seed };
    };
}

TEST_F (StateFuzz, damagedStatesLoadPartlyOrAreIgnoredAndAValidOneRestoresEverythingAfterwards)
{
    const StateMutator mutator (fuzzBase, seed, largestSize * fuzzScale());
    const auto cases = casesPerScale * fuzzScale();

    for (int n = 0; n < cases && ! HasFailure(); ++n)
    {
        const auto damaged = mutator.make (n);
        const auto after = "after case " + juce::String (n) + " (" + damaged.kind + ", "
                         + juce::String ((juce::int64) damaged.block.getSize()) + " bytes)";

        load (damaged.block);
        ASSERT_FALSE (HasFatalFailure()) << after;
        expectSound (after);

        if ((n + 1) % batchSize == 0)
        {
            renderWithTimersRunning (after);
            expectRestores (valid[(n / batchSize) % 2], after);
        }
    }
}

TEST_F (StateFuzz, aStateCutAtAnyLengthLoadsWhollyOrPartlyOrNotAtAll)
{
    for (int k : { 0, 1 })
    {
        const auto& previous = valid[1 - k];
        const StateMutator mutator (valid[k].block, seed, largestSize);
        expectRestores (previous, "before the cuts");

        for (size_t size = 0; size <= valid[k].block.getSize() && ! HasFailure(); ++size)
        {
            const auto after = "after the cut to " + juce::String ((juce::int64) size) + " bytes";
            load (mutator.truncated (size));
            ASSERT_FALSE (HasFatalFailure()) << after;

            // Each value is the one before or the one saved: a part loads whole or not at all.
            const auto values = hostValues();

            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_TRUE (std::abs (values[i] - previous.hostValues[i]) < 1.0e-6f || std::abs (values[i] - valid[k].hostValues[i]) < 1.0e-6f)
                    << nameOf (*subject->getParameters()[(int) i]) << " is " << values[i] << " " << after;

            expectSound (after);
        }

        expectRestores (valid[k], "after the whole state");
    }
}

TEST_F (StateFuzz, aValueThatIsNoNumberKeepsTheCurrentOneAndAnOutOfRangeOneIsLimited)
{
    enum class Outcome { keeps, lowest, highest };

    const struct { const char* text; Outcome outcome; } cases[] = {
        { "nan", Outcome::keeps },      { "-nan", Outcome::keeps },        { "inf", Outcome::keeps },
        { "-inf", Outcome::keeps },     { "1e400", Outcome::keeps },       { "-1e400", Outcome::keeps },
        { "abc", Outcome::keeps },      { "", Outcome::keeps },            { "0x1F", Outcome::keeps },
        { "1e300", Outcome::highest },  { "-1e300", Outcome::lowest },     { "3.5e38", Outcome::highest },
        { "1e39", Outcome::highest },   { "-7", Outcome::lowest },         { "999", Outcome::highest },
    };

    const auto& before = valid[0];
    const auto& loaded = valid[1];
    for (const auto& c : cases)
    {
        const auto after = juce::String ("after Width was saved as '") + c.text + "'";
        expectRestores (before, after);

        auto state = juce::AudioProcessor::getXmlFromBinary (loaded.block.getData(), (int) loaded.block.getSize());
        auto parameters = juce::parseXML (state->getStringAttribute ("ProcessorState"));
        parameters->getChildByAttribute ("id", "Width")->setAttribute ("value", c.text);
        state->setAttribute ("ProcessorState", parameters->toString());
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state, block);

        load (block);
        ASSERT_FALSE (HasFatalFailure());
        expectSound (after);

        const auto values = hostValues();

        for (size_t i = 0; i < values.size(); ++i)
        {
            const auto name = nameOf (*subject->getParameters()[(int) i]);
            const auto expected = name != "Width"                  ? loaded.hostValues[i]
                                : c.outcome == Outcome::keeps    ? before.hostValues[i]
                                : c.outcome == Outcome::lowest   ? 0.0f
                                                                 : 1.0f;
            EXPECT_NEAR (values[i], expected, 1.0e-6f) << name << " " << after;
        }
    }
}
