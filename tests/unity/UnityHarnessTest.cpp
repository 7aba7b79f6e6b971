#include "heap-calls/ModuleHeapCalls.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_UnityPluginInterface.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
    constexpr juce::uint32 playing = stateIsPlaying;
    constexpr juce::uint32 preparedSize = 256;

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

    /** Unity's index and the normalised value of a parameter's text, as this build's processor gives them. */
    struct ParameterSetting
    {
        int index;
        float value;
    };

    ParameterSetting settingOf (const juce::String& name, const juce::String& text)
    {
        const std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        const auto& parameters = processor->getParameters();

        for (int i = 0; i < parameters.size(); ++i)
            if (parameters[i]->getName (64) == name)
                return { i, parameters[i]->getValueForText (text) };

        ADD_FAILURE() << "no parameter " << name;
        return { -1, 0.0f };
    }

    /** The Unity library, opened on its own as the engine opens it, and like the engine
        kept loaded until the process ends: the framework's threads outlive its instances. */
    class UnityLibrary
    {
    public:
        UnityLibrary() : handle (dlopen (KLV_UNITY_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}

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

    /** An interleaved buffer of Unity's. */
    struct Interleaved
    {
        int channels;
        std::vector<float> samples;

        int frames() const                        { return (int) samples.size() / channels; }
        float at (int frame, int channel) const   { return samples[(size_t) (frame * channels + channel)]; }

        float peak (int channel) const
        {
            float peak = 0.0f;

            for (int frame = 0; frame < frames(); ++frame)
                peak = std::max (peak, std::abs (at (frame, channel)));

            return peak;
        }

        bool sounds() const
        {
            for (int channel = 0; channel < channels; ++channel)
                if (peak (channel) > 0.0f)
                    return true;

            return false;
        }
    };

    /** A different tone on every channel, starting at the given frame. */
    Interleaved tone (int channels, int frames, int firstFrame = 0)
    {
        Interleaved buffer { channels, std::vector<float> ((size_t) (channels * frames)) };

        for (int frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                buffer.samples[(size_t) (frame * channels + channel)]
                    = 0.5f * (float) std::sin (0.01 * (firstFrame + frame) * (channel + 1));

        return buffer;
    }

    Interleaved silence (int channels, int frames)
    {
        return { channels, std::vector<float> ((size_t) (channels * frames)) };
    }

    /** One effect instance with the state block Unity keeps for it. */
    class EffectInstance
    {
    public:
        EffectInstance (UnityAudioEffectDefinition& definitionToUse, juce::uint32 dspBufferSize = preparedSize)
            : definition (definitionToUse)
        {
            state.structSize = sizeof (state);
            state.sampleRate = 48000;
            state.dspBufferSize = dspBufferSize;
            state.hostAPIVersion = UNITY_AUDIO_PLUGIN_API_VERSION;
            state.flags = playing;
            state.internal = &state; // any non-null engine handle
            created = definition.create (&state) == 0 && state.effectData != nullptr;
        }

        ~EffectInstance()
        {
            if (created)
                definition.release (&state);
        }

        /** Runs one interleaved buffer, Unity's channel count in and out, and returns the output. */
        Interleaved process (const Interleaved& input, juce::uint32 flags = playing)
        {
            Interleaved output { input.channels, std::vector<float> (input.samples.size(), 123.0f) };
            auto in = input.samples;
            runInPlace (in.data(), output.samples.data(), input.frames(), input.channels, flags);
            return output;
        }

        void runInPlace (float* in, float* out, int frames, int channels, juce::uint32 flags = playing)
        {
            state.flags = flags;
            EXPECT_EQ (definition.process (&state, in, out, (unsigned int) frames, channels, channels), 0);
        }

        void set (const juce::String& name, const juce::String& text)
        {
            const auto setting = settingOf (name, text);
            ASSERT_EQ (definition.setFloatParameter (&state, setting.index, setting.value), 0);
        }

        void configure (const char* input, const char* output)
        {
            set ("Input Channel Config", input);
            set ("Output Channel Config", output);
        }

        /** The value and text that Unity reads back. */
        std::pair<float, juce::String> get (const juce::String& name)
        {
            float value = -1.0f;
            char text[16] = {};
            EXPECT_EQ (definition.getFloatParameter (&state, settingOf (name, {}).index, &value, text), 0);
            return { value, text };
        }

        /** Plays the tone in prepared-size buffers, as Unity does, giving the library's message
            thread time to build the chain, until it has sounded for longer than a fade-in. A
            chain built for the configurations before they were set fades out from its first
            buffer on, from 48 dB down, so that sound comes from the chain of these ones. Hands
            every output to the check. False when it never sounds. */
        template <typename Check>
        bool settle (int channels, Check&& check)
        {
            constexpr int fadedInFrames = 7200;   // 0.15 s: a fade-in takes 0.05 s
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) klvtest::patienceMilliseconds;
            int frame = 0, soundingFrames = 0;

            while (soundingFrames < fadedInFrames)
            {
                if (juce::Time::getMillisecondCounter() > deadline)
                    return false;

                const auto output = process (tone (channels, (int) preparedSize, frame));
                check (output);
                soundingFrames = output.sounds() ? soundingFrames + (int) preparedSize : 0;
                frame += (int) preparedSize;
                juce::Thread::sleep (1);
            }

            return true;
        }

        bool settle (int channels)   { return settle (channels, [] (const Interleaved&) {}); }

        /** Enough silence that every filter and convolution of the chain is at rest again. */
        void rest (int channels)
        {
            for (int i = 0; i < 200; ++i)
                process (silence (channels, (int) preparedSize));
        }

        UnityAudioEffectDefinition& definition;
        UnityAudioEffectState state {};
        bool created = false;
    };

    class UnityHarness : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (library.handle, nullptr) << dlerror();
            definition = library.effect();
            ASSERT_NE (definition, nullptr);
        }

        /** One of the library's own entry points, of the type the plug-in interface declares. */
        template <typename Function>
        static Function entryPoint (const char* name)
        {
            return reinterpret_cast<Function> (dlsym (library.handle, name));
        }

        inline static const UnityLibrary library;
        UnityAudioEffectDefinition* definition = nullptr;
    };

    /** Configurations whose input takes every channel Unity hands over; the output may be narrower. */
    struct ChannelCase
    {
        int channels;
        const char* input;
        const char* output;
        int outputChannels;
    };

    const ChannelCase channelCases[] = {
        { 1, "Mono", "Mono", 1 },
        { 2, "Stereo", "Mono", 1 },
        { 3, "LCR", "Stereo", 2 },
        { 4, "1st Order Ambisonic", "Stereo", 2 },
        { 5, "5.0ch", "Quad", 4 },
        { 6, "5.1ch", "Stereo", 2 },
        { 7, "7.0ch", "5.1ch", 6 },
        { 8, "7.1ch", "5.0ch", 5 },
    };

    void expectSilentBeyond (const Interleaved& output, int outputChannels)
    {
        for (int channel = outputChannels; channel < output.channels; ++channel)
            ASSERT_EQ (output.peak (channel), 0.0f) << "channel " << channel << " of " << output.channels;
    }

    /** Unity's texture of an editor: rows from the bottom up, each pixel red, green, blue and
        alpha, filled with a marker before each frame. */
    struct EditorTexture
    {
        static constexpr juce::uint8 marker = 0x5a;

        int width = 0, height = 0;
        std::vector<juce::uint8> bytes;

        bool isPainted() const
        {
            return std::count (bytes.begin(), bytes.end(), marker) < (std::ptrdiff_t) bytes.size() / 2;
        }

        /** The pixel at a point of the editor. */
        juce::Colour at (juce::Point<int> p) const
        {
            const auto* pixel = &bytes[(size_t) (((height - 1 - p.y) * width + p.x) * 4)];
            return juce::Colour (pixel[0], pixel[1], pixel[2], pixel[3]);
        }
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

TEST_F (UnityHarness, everyChannelCountIsRenderedInSlicesLikePreparedSizeBuffers)
{
    // The binaural chain carries the most state from one slice to the next.
    std::vector<ChannelCase> cases (std::begin (channelCases), std::end (channelCases));
    cases.push_back ({ 2, "Stereo", "Binaural(QSB)", 2 });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, " + c.input + " to " + c.output);
        EffectInstance effect (*definition);
        ASSERT_TRUE (effect.created);
        effect.configure (c.input, c.output);
        ASSERT_TRUE (effect.settle (c.channels, [&] (const Interleaved& out) { expectSilentBeyond (out, c.outputChannels); }));

        // The reference: the tone from a chain at rest, in buffers of the prepared size.
        constexpr int longest = 4096;
        effect.rest (c.channels);
        Interleaved reference { c.channels, {} };

        for (int frame = 0; frame < longest; frame += (int) preparedSize)
        {
            const auto part = effect.process (tone (c.channels, (int) preparedSize, frame));
            reference.samples.insert (reference.samples.end(), part.samples.begin(), part.samples.end());
        }

        ASSERT_TRUE (reference.sounds());
        expectSilentBeyond (reference, c.outputChannels);

        // Unity may hand over fewer or more frames than it announced: the client runs them in slices.
        for (const int frames : { 1, 100, 256, 1000, 1024, longest })
        {
            SCOPED_TRACE (juce::String (frames) + " frames");
            effect.rest (c.channels);
            const auto output = effect.process (tone (c.channels, frames));

            for (int frame = 0; frame < frames; ++frame)
                for (int channel = 0; channel < c.channels; ++channel)
                    ASSERT_NEAR (output.at (frame, channel), reference.at (frame, channel), 1.0e-6f)
                        << "frame " << frame << ", channel " << channel;
        }

        // Calls of any length in a row: a short slice must leave nothing stale in the chain.
        effect.rest (c.channels);
        int frame = 0;

        for (const int frames : { 100, 1, 1000, 256, 1024, 1715 })
        {
            const auto output = effect.process (tone (c.channels, frames, frame));

            for (int i = 0; i < frames; ++i)
                for (int channel = 0; channel < c.channels; ++channel)
                    ASSERT_NEAR (output.at (i, channel), reference.at (frame + i, channel), 1.0e-5f)
                        << "frame " << frame + i << ", channel " << channel;

            frame += frames;
        }
    }
}

TEST_F (UnityHarness, isBypassedUnlessPlayingUnpausedAndUnmuted)
{
    constexpr int channels = 2;
    EffectInstance effect (*definition);
    ASSERT_TRUE (effect.created);
    effect.configure ("Stereo", "Mono");
    ASSERT_TRUE (effect.settle (channels));

    const struct { juce::uint32 flags; bool bypassed; } cases[] = {
        { 0, true },
        { stateIsPlaying, false },
        { stateIsPlaying | stateIsPaused, true },
        { stateIsPlaying | stateIsMuted, true },
        { stateIsPlaying | stateIsPaused | stateIsMuted, true },
        { stateIsPaused, true },
        { stateIsMuted, true },
        { stateIsPlaying | statIsSideChainTarget, false },
    };

    const auto input = tone (channels, 700);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("flags " + juce::String (c.flags));
        const auto output = effect.process (input, c.flags);

        if (c.bypassed)
        {
            EXPECT_EQ (output.samples, input.samples);
        }
        else
        {
            EXPECT_GT (output.peak (0), 0.0f);
            EXPECT_EQ (output.peak (1), 0.0f);   // the mono output leaves the second channel silent
        }
    }
}

TEST_F (UnityHarness, masterGainScalesTheOutput)
{
    // First-order ambisonics through at rest: the output is the input times the master gain.
    constexpr int channels = 4;
    EffectInstance effect (*definition);
    ASSERT_TRUE (effect.created);
    effect.configure ("1st Order Ambisonic", "1st Order Ambisonic");
    ASSERT_TRUE (effect.settle (channels));

    const struct { const char* text; const char* readBack; float factor; } cases[] = {
        { "0", "0.0dB", 1.0f },
        { "-20", "-20.0dB", 0.1f },
        { "-6", "-6.0dB", 0.5011872f },
        { "6", "6.0dB", 1.9952623f },
        { "12", "12.0dB", 2.0f },    // limited to twice the level
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        effect.set ("Master Gain", c.text);
        EXPECT_FLOAT_EQ (effect.get ("Master Gain").first, settingOf ("Master Gain", c.text).value);
        EXPECT_EQ (effect.get ("Master Gain").second, c.readBack);

        effect.process (tone (channels, (int) preparedSize));   // the gain stage ramps over one block
        const auto input = tone (channels, 1000);
        const auto output = effect.process (input);

        for (size_t i = 0; i < input.samples.size(); ++i)
            ASSERT_NEAR (output.samples[i], c.factor * input.samples[i], 1.0e-5f) << "sample " << i;
    }
}

TEST_F (UnityHarness, outputConfigurationChoosesTheChannelsThatSound)
{
    constexpr int channels = 8;
    EffectInstance effect (*definition);
    ASSERT_TRUE (effect.created);
    effect.set ("Input Channel Config", "1st Order Ambisonic");

    const struct { const char* output; int outputChannels; } cases[] = {
        { "Stereo", 2 },
        { "Mono", 1 },
        { "Quad", 4 },
        { "8ch Cube", 8 },
        { "Stereo", 2 },
    };

    int previousChannels = channels;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.output);
        effect.set ("Output Channel Config", c.output);
        EXPECT_EQ (effect.get ("Output Channel Config").second, c.output);

        // Beyond both the old and the new output nothing sounds, not even while the chain changes.
        const auto widest = std::max (previousChannels, c.outputChannels);
        ASSERT_TRUE (effect.settle (channels, [&] (const Interleaved& out) { expectSilentBeyond (out, widest); }));

        const auto output = effect.process (tone (channels, 1000));
        expectSilentBeyond (output, c.outputChannels);
        EXPECT_GT (output.peak (c.outputChannels - 1), 0.0f) << "the last output channel is silent";
        previousChannels = c.outputChannels;
    }
}

TEST_F (UnityHarness, processCallbacksDoNotAllocateOnceRunning)
{
    const struct { int channels; const char* input; const char* output; } cases[] = {
        { 1, "Mono", "Binaural(QSB)" },
        { 2, "Stereo", "5.1ch" },
        { 4, "1st Order Ambisonic", "Binaural(QSB)" },
        { 8, "7.1ch", "3rd Order Ambisonic" },
    };

    using tessaline::host::ModuleHeapCalls::countDuring;
    ASSERT_TRUE (tessaline::host::ModuleHeapCalls::watchModuleIn (juce::File (KLV_UNITY_LIBRARY).getParentDirectory().getFullPathName().toStdString()));
    ASSERT_GT (countDuring ([&] { const EffectInstance effect (*definition); }).allocations, 0) << "the library's allocations go uncounted";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, " + c.input + " to " + c.output);
        EffectInstance effect (*definition);
        ASSERT_TRUE (effect.created);
        effect.configure (c.input, c.output);
        ASSERT_TRUE (effect.settle (c.channels));

        for (const int frames : { 256, 1, 100, 1000, 4096 })
        {
            for (const auto flags : { playing, 0u })
            {
                SCOPED_TRACE (juce::String (frames) + " frames, flags " + juce::String (flags));
                auto input = tone (c.channels, frames);
                auto output = input;

                const auto heapCalls = countDuring ([&] { effect.runInPlace (input.samples.data(), output.samples.data(), frames, c.channels, flags); });
                EXPECT_EQ (heapCalls.allocations, 0);
                EXPECT_EQ (heapCalls.releases, 0);
            }
        }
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

TEST_F (UnityHarness, theEditorIsPaintedIntoUnitysTextureAndADragOnThePanAreaMovesTheGroupAsUnityReadsIt)
{
    const auto initialiseTexture = entryPoint<decltype (&unityInitialiseTexture)> ("unityInitialiseTexture");
    const auto renderCallbackOf = entryPoint<decltype (&getRenderCallback)> ("getRenderCallback");
    const auto mouseDown = entryPoint<decltype (&unityMouseDown)> ("unityMouseDown");
    const auto mouseDrag = entryPoint<decltype (&unityMouseDrag)> ("unityMouseDrag");
    const auto mouseUp = entryPoint<decltype (&unityMouseUp)> ("unityMouseUp");
    const auto keyEvent = entryPoint<decltype (&unityKeyEvent)> ("unityKeyEvent");
    const auto setScreenBounds = entryPoint<decltype (&unitySetScreenBounds)> ("unitySetScreenBounds");
    ASSERT_TRUE (initialiseTexture && renderCallbackOf && mouseDown && mouseDrag && mouseUp && keyEvent && setScreenBounds);

    // Unity's texture; it outlives the effect and its editor.
    EditorTexture texture;
    EffectInstance effect (*definition);
    ASSERT_TRUE (effect.created);

    // Unity's audio thread plays while the inspector shows the editor.
    constexpr int channels = 2;
    std::atomic<bool> playing { true };
    std::atomic<int> nonFinite { 0 };
    std::thread audio ([&]
    {
        for (int frame = 0; playing; frame += (int) preparedSize)
        {
            const auto output = effect.process (tone (channels, (int) preparedSize, frame));
            nonFinite += (int) std::count_if (output.samples.begin(), output.samples.end(), [] (float x) { return ! std::isfinite (x); });
            juce::Thread::sleep (5);
        }
    });

    // Unity's main thread asks for the editor's size and places it, as its inspector does.
    float id = -1.0f;
    float size[6] = {};
    definition->getFloatBuffer (&effect.state, "ID", &id, 1);
    definition->getFloatBuffer (&effect.state, "Size", size, 6);
    ASSERT_GE (id, 0.0f);
    EXPECT_EQ (size[0], 1030.0f);
    EXPECT_EQ (size[1], 658.0f);

    texture.width = (int) size[0];
    texture.height = (int) size[1];
    texture.bytes.assign ((size_t) (texture.width * texture.height * 4), EditorTexture::marker);
    setScreenBounds ((int) id, 20.0f, 30.0f, size[0], size[1]);
    initialiseTexture ((int) id, texture.bytes.data(), texture.width, texture.height);

    // Unity's render thread asks for a frame; the library's message thread paints it.
    const auto paintFromRenderThreadUntil = [&] (auto&& shows)
    {
        for (int i = 0; i < 1000; ++i)
        {
            std::fill (texture.bytes.begin(), texture.bytes.end(), EditorTexture::marker);
            std::thread ([&] { renderCallbackOf() ((int) id); }).join();

            for (int j = 0; j < 100 && ! texture.isPainted(); ++j)
                juce::Thread::sleep (5);

            // The message thread may still be converting the pixels for Unity: an entry point
            // that holds its lock, handing over the same texture again, waits for the frame's end.
            initialiseTexture ((int) id, texture.bytes.data(), texture.width, texture.height);

            if (texture.isPainted() && shows())
                return true;
        }

        return false;
    };

    // The pan area of the basic layout is 344.3 pixels wide, centred on the group's handle at
    // (332, 195); the drag takes it a quarter of the view right and an eighth up.
    constexpr float panAreaWidth = 0.955f * 0.35f * 1030.0f;
    const juce::Point<int> centre { 332, 195 }, offset { 86, -43 };
    const auto target = centre + offset;
    const auto handleAt = [&] (juce::Point<int> p) { return texture.at (p + juce::Point<int> (8, 0)).getPerceivedBrightness() < 0.3f; };

    ASSERT_TRUE (paintFromRenderThreadUntil ([&] { return handleAt (centre); })) << "the editor never reached the texture";
    EXPECT_FALSE (handleAt (target));

    const auto x = effect.get ("X").first, y = effect.get ("Y").first;
    constexpr int dragSteps = 10;
    mouseDown ((int) id, (float) centre.x, (float) centre.y, UnityEventModifiers (0), 0);

    for (int i = 1; i <= dragSteps; ++i)
        mouseDrag ((int) id, (float) (centre.x + offset.x * i / dragSteps), (float) (centre.y + offset.y * i / dragSteps),
                   UnityEventModifiers (0), 0);

    mouseUp ((int) id, (float) target.x, (float) target.y, UnityEventModifiers (0));

    // The normalised X and Y span the view's width and height.
    EXPECT_NEAR (effect.get ("X").first, x + (float) offset.x / panAreaWidth, 0.01f);
    EXPECT_NEAR (effect.get ("Y").first, y - (float) offset.y / panAreaWidth, 0.01f);
    EXPECT_TRUE (paintFromRenderThreadUntil ([&] { return handleAt (target) && ! handleAt (centre); }))
        << "the texture never showed the handle where the drag let it go";

    // Keys and a new place from Unity's main thread, while the library's own thread runs the editor.
    keyEvent ((int) id, 'a', UnityEventModifiers (0), "a");
    keyEvent ((int) id, 13, UnityEventModifiers::control, "");
    setScreenBounds ((int) id, 40.0f, 50.0f, size[0], size[1]);
    EXPECT_TRUE (paintFromRenderThreadUntil ([&] { return handleAt (target); })) << "the editor stopped painting after the input";

    playing = false;
    audio.join();
    EXPECT_EQ (nonFinite.load(), 0);
}
