// Drives the built bundle through the bare VST3 interfaces, as a host not built on the
// framework does, with buses of any width up to 64 channels (the framework's own host
// side cannot express most wide discrete layouts), and watches the heap while it
// processes: the whole process call, the framework's wrapper included, must not touch it.

#include "HostHeapRecorder.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    using namespace Steinberg;

    const juce::File vst3Library { KLV_VST3_LIBRARY };

    template <typename Interface>
    struct Released
    {
        ~Released()  { if (object != nullptr) object->release(); }
        Interface* object = nullptr;
    };

    /** The bundle's module, entered and left as a VST3 host does on Linux. */
    struct Vst3Module
    {
        Vst3Module()
        {
            handle = dlopen (vst3Library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

            if (handle == nullptr)
                return;

            auto* enter = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
            auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
            entered = enter != nullptr && enter (handle);

            if (entered && getFactory != nullptr)
                factory.object = getFactory();
        }

        ~Vst3Module()
        {
            if (factory.object != nullptr)
                factory.object->release();

            factory.object = nullptr;

            if (entered)
                if (auto* leave = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                    leave();

            if (handle != nullptr)
                dlclose (handle);
        }

        void* handle = nullptr;
        bool entered = false;
        Released<IPluginFactory> factory;
    };

    Vst::SpeakerArrangement firstSpeakers (int numChannels)
    {
        return numChannels >= 64 ? ~Vst::SpeakerArrangement {} : (Vst::SpeakerArrangement { 1 } << numChannels) - 1;
    }

    /** One block's worth of host buffers for a bus. */
    struct HostBus
    {
        HostBus (int numChannels, int blockSize)
            : samples ((size_t) (numChannels * blockSize)), pointers ((size_t) numChannels)
        {
            for (size_t channel = 0; channel < pointers.size(); ++channel)
                pointers[channel] = samples.data() + channel * (size_t) blockSize;

            buffers.numChannels = numChannels;
            buffers.channelBuffers32 = pointers.data();
        }

        std::vector<float> samples;
        std::vector<float*> pointers;
        Vst::AudioBusBuffers buffers {};
    };

    /** One instance, its buses of the given width, prepared for blocks of up to blockSize
        and processing. */
    class Vst3Instance
    {
    public:
        Vst3Instance (int width, int blockSize)
        {
            if (module.factory.object == nullptr)
                return;

            for (int32 i = 0; i < module.factory.object->countClasses() && component.object == nullptr; ++i)
            {
                PClassInfo info;
                if (module.factory.object->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    module.factory.object->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component.object));
            }

            if (component.object == nullptr || component.object->initialize (nullptr) != kResultOk
                 || component.object->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor.object)) != kResultOk)
                return;

            auto speakers = firstSpeakers (width);
            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };

            if (processor.object->setBusArrangements (&speakers, 1, &speakers, 1) != kResultTrue
                 || processor.object->setupProcessing (setup) != kResultOk)
                return;

            component.object->activateBus (Vst::kAudio, Vst::kInput, 0, true);
            component.object->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
            ready = component.object->setActive (true) == kResultOk && processor.object->setProcessing (true) == kResultOk;
        }

        ~Vst3Instance()
        {
            if (ready)
            {
                processor.object->setProcessing (false);
                component.object->setActive (false);
            }

            if (component.object != nullptr)
                component.object->terminate();
        }

        /** Runs numSamples samples from the start of the buses' buffers. */
        bool process (HostBus& input, HostBus& output, int numSamples)
        {
            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = numSamples;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &input.buffers;
            data.outputs = &output.buffers;
            return processor.object->process (data) == kResultOk;
        }

        const Vst3Module module;
        Released<Vst::IComponent> component;
        Released<Vst::IAudioProcessor> processor;
        bool ready = false;
    };

    void fillWithNoise (HostBus& bus, int seed)
    {
        juce::Random random (seed);
        for (auto& sample : bus.samples)
            sample = random.nextFloat() * 0.2f - 0.1f;
    }

    bool sounds (const HostBus& bus)
    {
        return std::any_of (bus.samples.begin(), bus.samples.end(), [] (float x) { return x != 0.0f; });
    }

    /** Plays noise at real-time pace until the instance's chain has been built on its
        message thread and has faded in, then silence until its filters are at rest. */
    bool playUntilSettled (Vst3Instance& instance, int width, int blockSize)
    {
        HostBus noise (width, blockSize), silence (width, blockSize), output (width, blockSize);
        fillWithNoise (noise, 1);
        int soundingBlocks = 0;

        for (int i = 0; soundingBlocks < 40; ++i)
        {
            if (i > 2000 || ! instance.process (noise, output, blockSize))
                return false;

            soundingBlocks = sounds (output) ? soundingBlocks + 1 : 0;
            juce::Thread::sleep (2);
        }

        for (int i = 0; i < 400; ++i)
            instance.process (silence, output, blockSize);

        return true;
    }
}

TEST (Vst3Process, theWholeProcessCallLeavesTheHeapAloneAtEveryBusWidth)
{
    constexpr int blockSize = 512;

    for (const auto width : { 1, 2, 24, 31, 32, 36, 49, 64 })
    {
        SCOPED_TRACE ("buses of " + std::to_string (width) + " channels");
        Vst3Instance instance (width, blockSize);
        ASSERT_TRUE (instance.ready) << dlerror();

        // Until the chain for the buses' preferred configuration has been built and sounds.
        ASSERT_TRUE (playUntilSettled (instance, width, blockSize));

        HostBus input (width, blockSize), output (width, blockSize);
        fillWithNoise (input, width);

        {
            const klvtest::HeapRecording recording;

            for (int i = 0; i < 64; ++i)
                instance.process (input, output, blockSize);
        }

        const auto* plugIn = klvtest::loadedModuleBase (vst3Library);
        ASSERT_NE (plugIn, nullptr);
        EXPECT_EQ (klvtest::callsFrom (klvtest::heapCalls(), plugIn), 0);

        EXPECT_TRUE (sounds (output));
        EXPECT_TRUE (std::all_of (output.samples.begin(), output.samples.end(), [] (float x) { return std::isfinite (x) && std::abs (x) <= 2.0f; }));
    }
}

TEST (Vst3Process, blocksLongerThanPreparedSoundAsTheSameSamplesInPreparedBlocks)
{
    constexpr int width = 8, prepared = 256, longBlock = 3 * prepared + 100;

    Vst3Instance sliced (width, prepared), reference (width, prepared);
    ASSERT_TRUE (sliced.ready && reference.ready);
    ASSERT_TRUE (playUntilSettled (sliced, width, prepared));
    ASSERT_TRUE (playUntilSettled (reference, width, prepared));

    HostBus input (width, longBlock), output (width, longBlock);
    fillWithNoise (input, 7);

    // The reference sees the same samples in blocks of the prepared size.
    HostBus part (width, prepared), partOutput (width, prepared);
    std::vector<float> expected ((size_t) (width * longBlock));

    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE (sliced.process (input, output, longBlock));

        for (int start = 0; start < longBlock; start += prepared)
        {
            const auto length = std::min (prepared, longBlock - start);

            for (int channel = 0; channel < width; ++channel)
                std::copy_n (input.pointers[(size_t) channel] + start, length, part.pointers[(size_t) channel]);

            ASSERT_TRUE (reference.process (part, partOutput, length));

            for (int channel = 0; channel < width; ++channel)
                std::copy_n (partOutput.pointers[(size_t) channel], length, expected.data() + channel * longBlock + start);
        }

        ASSERT_TRUE (sounds (output));

        for (int channel = 0; channel < width; ++channel)
            for (int i = 0; i < longBlock; ++i)
                ASSERT_NEAR (output.pointers[(size_t) channel][i], expected[(size_t) (channel * longBlock + i)], 1.0e-6f)
                    << "round " << round << ", channel " << channel << ", sample " << i;
    }
}
