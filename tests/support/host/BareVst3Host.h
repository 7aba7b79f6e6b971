#pragma once

#include "heap-calls/ModuleHeapCalls.h"

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <optional>
#include <vector>

// A host on the bare VST3 interfaces, as hosts not built on the framework are: it offers
// any speaker arrangement, so buses of any width up to 64 channels.

namespace klvtest
{
    extern const juce::File vst3Library;

    template <typename Interface>
    struct Released
    {
        Released() = default;
        Released (const Released&) = delete;
        ~Released()  { if (object != nullptr) object->release(); }
        Interface* object = nullptr;
    };

    /** The bundle's module, entered and left as a VST3 host does on Linux. */
    struct Vst3Module
    {
        Vst3Module();
        ~Vst3Module();

        void* handle = nullptr;
        bool entered = false;
        Released<Steinberg::IPluginFactory> factory;
    };

    /** The first numChannels speakers of the 64 a VST3 arrangement can name. */
    Steinberg::Vst::SpeakerArrangement firstSpeakers (int numChannels);

    /** A bus's buffers, for blocks of up to blockSize samples. */
    struct HostBus
    {
        HostBus (int numChannels, int blockSize);

        std::vector<float> samples;
        std::vector<float*> pointers;
        Steinberg::Vst::AudioBusBuffers buffers {};
    };

    /** Parameter changes a host hands over with a block, one point per parameter. */
    class ParameterChanges : public Steinberg::Vst::IParameterChanges
    {
    public:
        void add (Steinberg::Vst::ParamID id, double normalisedValue);

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override  { return Steinberg::kNoInterface; }
        Steinberg::uint32 PLUGIN_API addRef() override   { return 1; }
        Steinberg::uint32 PLUGIN_API release() override  { return 1; }
        Steinberg::int32 PLUGIN_API getParameterCount() override  { return (Steinberg::int32) queues.size(); }
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32&) override  { return nullptr; }

    private:
        struct Queue : public Steinberg::Vst::IParamValueQueue
        {
            Queue (Steinberg::Vst::ParamID idToUse, double valueToUse) : id (idToUse), value (valueToUse) {}

            Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override  { return Steinberg::kNoInterface; }
            Steinberg::uint32 PLUGIN_API addRef() override   { return 1; }
            Steinberg::uint32 PLUGIN_API release() override  { return 1; }
            Steinberg::Vst::ParamID PLUGIN_API getParameterId() override  { return id; }
            Steinberg::int32 PLUGIN_API getPointCount() override  { return 1; }
            Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset, Steinberg::Vst::ParamValue& pointValue) override;
            Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override  { return Steinberg::kResultFalse; }

            Steinberg::Vst::ParamID id;
            double value;
        };

        std::vector<Queue> queues;
    };

    /** The framework's VST3 id of a parameter: a hash of the parameter's own id. */
    Steinberg::Vst::ParamID vst3ParameterId (const juce::String& parameterId);

    /** The speaker arrangements of a main input and a main output bus. */
    struct BusArrangements
    {
        Steinberg::Vst::SpeakerArrangement input, output;
    };

    /** One instance with one input and one output bus, set up and processing. */
    class Vst3Instance
    {
    public:
        /** Buses of the first speakers of these widths, at 48 kHz for blocks of up to blockSize samples. */
        Vst3Instance (int inputWidth, int outputWidth, int blockSize);

        /** Buses of these arrangements, or as the plug-in reports them when none are given. */
        Vst3Instance (const std::optional<BusArrangements>& arrangements, const Steinberg::Vst::ProcessSetup& setup);
        ~Vst3Instance();

        /** The component's state, as a host saves it. */
        juce::MemoryBlock getState();

        /** Hands the component a state, as a host restores one. */
        bool setState (const juce::MemoryBlock& state);

        /** The arrangements the plug-in reports for its main buses. */
        std::optional<BusArrangements> getArrangements() const;

        /** Runs numSamples samples from the start of the buses' buffers, with the host's
            transport when one is given. */
        bool process (HostBus& input, HostBus& output, int numSamples, Steinberg::Vst::IParameterChanges* changes = nullptr,
                      Steinberg::Vst::ProcessContext* transport = nullptr);

        const Vst3Module module;
        Released<Steinberg::Vst::IComponent> component;
        Released<Steinberg::Vst::IAudioProcessor> processor;
        bool ready = false;
    };

    /** An instance's edit controller, made by the instance's factory and connected to its
        component as a host connects them. */
    class Vst3Controller
    {
    public:
        explicit Vst3Controller (Vst3Instance& instance);
        ~Vst3Controller();

        Released<Steinberg::Vst::IEditController> controller;
        bool ready = false;

    private:
        Released<Steinberg::Vst::IConnectionPoint> componentPoint, controllerPoint;
    };

    /** The heap calls that the bundle's library makes on this thread while the function runs. */
    template <typename Function>
    tessaline::host::HeapCallCount plugInHeapCallsDuring (Function&& function)
    {
        tessaline::host::ModuleHeapCalls::watchModuleIn (vst3Library.getParentDirectory().getFullPathName().toStdString());
        return tessaline::host::ModuleHeapCalls::countDuring (std::forward<Function> (function));
    }


    void fillWithNoise (HostBus& bus, int seed);
    bool sounds (const HostBus& bus);

    /** Plays noise at real-time pace until the instance's chain has been built on its
        message thread and has faded in, then silence until its filters are at rest. */
    bool playUntilSettled (Vst3Instance& instance, int inputWidth, int outputWidth, int blockSize);
}
