#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_UnityPluginInterface.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    /** What Unity must be told about each parameter, taken from the processor itself. */
    struct ExpectedParameter
    {
        juce::String unityName;     // the name cut to fit Unity's 16-byte field
        float defaultValue;
    };

    std::vector<ExpectedParameter> expectedParameters()
    {
        // The plug-in's own creation hook, linked in from the shared code.
        const std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        std::vector<ExpectedParameter> expected;

        for (const auto* parameter : processor->getParameters())
            expected.push_back ({ parameter->getName (15), parameter->getDefaultValue() });

        return expected;
    }

    /** The Unity library, opened on its own as the engine opens it. */
    class UnityLibrary
    {
    public:
        UnityLibrary() : handle (dlopen (KLV_UNITY_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
        ~UnityLibrary()   { if (handle != nullptr) dlclose (handle); }

        UnityAudioEffectDefinition* effect() const
        {
            using Entry = int (*) (UnityAudioEffectDefinition***);
            const auto entry = reinterpret_cast<Entry> (dlsym (handle, "UnityGetAudioEffectDefinitions"));

            if (entry == nullptr)
                return nullptr;

            UnityAudioEffectDefinition** definitions = nullptr;
            return entry (&definitions) == 1 ? definitions[0] : nullptr;
        }

        void* handle;
    };

    /** One effect instance with the state block Unity keeps for it. */
    class EffectInstance
    {
    public:
        EffectInstance (UnityAudioEffectDefinition& definitionToUse, juce::uint32 dspBufferSize)
            : definition (definitionToUse)
        {
            state.structSize = sizeof (state);
            state.sampleRate = 48000;
            state.dspBufferSize = dspBufferSize;
            state.hostAPIVersion = UNITY_AUDIO_PLUGIN_API_VERSION;
            state.flags = stateIsPlaying;
            state.internal = &state; // any non-null engine handle
            created = definition.create (&state) == 0 && state.effectData != nullptr;
        }

        ~EffectInstance()
        {
            if (created)
                definition.release (&state);
        }

        /** Runs one interleaved buffer and returns the output. */
        std::vector<float> process (const std::vector<float>& input, int channels, juce::uint32 flags)
        {
            state.flags = flags;
            std::vector<float> output (input.size(), 123.0f);
            const auto frames = (unsigned int) (input.size() / (size_t) channels);
            auto in = input;
            EXPECT_EQ (definition.process (&state, in.data(), output.data(), frames, channels, channels), 0);
            return output;
        }

        UnityAudioEffectDefinition& definition;
        UnityAudioEffectState state {};
        bool created = false;
    };

    std::vector<float> interleavedTone (int channels, int frames)
    {
        std::vector<float> samples ((size_t) (channels * frames));

        for (int frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                samples[(size_t) (frame * channels + channel)] = 0.5f * (float) std::sin (0.01 * frame * (channel + 1));

        return samples;
    }

    class UnityHarness : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (library.handle, nullptr) << dlerror();
            definition = library.effect();
            ASSERT_NE (definition, nullptr);
        }

        UnityLibrary library;
        UnityAudioEffectDefinition* definition = nullptr;
    };
}

TEST_F (UnityHarness, describesOneEffectWithTheProcessorsParameters)
{
    EXPECT_STREQ (definition->name, "audioplugin_KLV");
    EXPECT_EQ (definition->pluginVersion, 0x10201u);
    EXPECT_EQ (definition->structSize, sizeof (UnityAudioEffectDefinition));
    EXPECT_EQ (definition->parameterStructSize, sizeof (UnityAudioParameterDefinition));
    EXPECT_EQ (definition->apiVersion, (juce::uint32) UNITY_AUDIO_PLUGIN_API_VERSION);
    EXPECT_EQ (definition->channels, 0u); // an effect, not a generator

    const auto expected = expectedParameters();
    ASSERT_EQ (definition->numParameters, expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& parameter = definition->parameterDefintions[i];
        SCOPED_TRACE (expected[i].unityName);

        ASSERT_NE (std::memchr (parameter.name, 0, sizeof (parameter.name)), nullptr);
        EXPECT_EQ (juce::String (parameter.name), expected[i].unityName);
        EXPECT_EQ (parameter.min, 0.0f);
        EXPECT_EQ (parameter.max, 1.0f);
        EXPECT_FLOAT_EQ (parameter.defaultVal, expected[i].defaultValue);
    }
}

TEST_F (UnityHarness, processesInterleavedBuffersOfAnySize)
{
    constexpr int channels = 2;
    EffectInstance effect (*definition, 256);
    ASSERT_TRUE (effect.created);

    // Unity may hand over more frames than it announced: the wrapper runs them in slices.
    for (const int frames : { 256, 64, 1, 1000, 1024, 4096 })
    {
        SCOPED_TRACE (frames);
        const auto output = effect.process (interleavedTone (channels, frames), channels, stateIsPlaying);

        for (const auto sample : output)
            ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) <= 2.0f) << sample;
    }
}

TEST_F (UnityHarness, passesAudioThroughWhileNotPlaying)
{
    constexpr int channels = 2;
    EffectInstance effect (*definition, 512);
    ASSERT_TRUE (effect.created);
    const auto input = interleavedTone (channels, 700);

    for (const auto flags : { 0u, (juce::uint32) (stateIsPlaying | stateIsPaused), (juce::uint32) (stateIsPlaying | stateIsMuted) })
    {
        SCOPED_TRACE (flags);
        EXPECT_EQ (effect.process (input, channels, flags), input);
    }
}

TEST_F (UnityHarness, setsAndReadsNormalisedParameters)
{
    EffectInstance effect (*definition, 256);
    ASSERT_TRUE (effect.created);

    for (int index = 0; index < (int) definition->numParameters; ++index)
    {
        SCOPED_TRACE (definition->parameterDefintions[index].name);
        float value = -1.0f;
        char text[16] = {};

        for (const auto written : { 0.0f, 1.0f })
        {
            EXPECT_EQ (definition->setFloatParameter (&effect.state, index, written), 0);
            EXPECT_EQ (definition->getFloatParameter (&effect.state, index, &value, text), 0);
            EXPECT_FLOAT_EQ (value, written);
            EXPECT_GT (std::strlen (text), 0u);
        }
    }
}
