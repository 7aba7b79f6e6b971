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
}

TEST (Vst3Process, theWholeProcessCallLeavesTheHeapAloneAtEveryBusWidth)
{
    constexpr int blockSize = 512;

    for (const auto width : { 1, 2, 24, 31, 32, 36, 49, 64 })
    {
        SCOPED_TRACE ("buses of " + std::to_string (width) + " channels");

        const Vst3Module module;
        ASSERT_NE (module.factory.object, nullptr) << dlerror();

        Released<Vst::IComponent> component;
        for (int32 i = 0; i < module.factory.object->countClasses() && component.object == nullptr; ++i)
        {
            PClassInfo info;
            if (module.factory.object->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                module.factory.object->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component.object));
        }
        ASSERT_NE (component.object, nullptr);
        ASSERT_EQ (component.object->initialize (nullptr), kResultOk);

        Released<Vst::IAudioProcessor> processor;
        ASSERT_EQ (component.object->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor.object)), kResultOk);

        auto speakers = firstSpeakers (width);
        ASSERT_EQ (processor.object->setBusArrangements (&speakers, 1, &speakers, 1), kResultTrue);

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
        ASSERT_EQ (processor.object->setupProcessing (setup), kResultOk);
        component.object->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component.object->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        ASSERT_EQ (component.object->setActive (true), kResultOk);
        processor.object->setProcessing (true);

        HostBus input (width, blockSize), output (width, blockSize);
        juce::Random random (width);
        for (auto& sample : input.samples)
            sample = random.nextFloat() * 0.2f - 0.1f;

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input.buffers;
        data.outputs = &output.buffers;

        // The first blocks may still set things up.
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ (processor.object->process (data), kResultOk);

        {
            const klvtest::HeapRecording recording;

            for (int i = 0; i < 64; ++i)
                processor.object->process (data);
        }

        const auto* plugIn = klvtest::loadedModuleBase (vst3Library);
        ASSERT_NE (plugIn, nullptr);
        EXPECT_EQ (klvtest::callsFrom (klvtest::heapCalls(), plugIn), 0);

        processor.object->setProcessing (false);
        component.object->setActive (false);
        component.object->terminate();
    }
}
