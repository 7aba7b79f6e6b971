/*
 * Loads the plug-in's VST3 library with dlopen and drives it through the bare VST3 interfaces, as
 * a host without the framework does. Vst3Module enters the library and takes its factory.
 * Vst3Instance makes the first audio-effect class from that factory, sets its bus arrangements and
 * processing setup, and activates it. Vst3Controller makes the edit controller from the same
 * factory and connects the two connection points both ways. Each constructor stops at its first
 * failed step and leaves ready false. HostBus and ParameterChanges hold the buffers and one-point
 * parameter queues that process hands over with each block.
 */
#include "support/host/BareVst3Host.h"
#include "support/MessagePump.h"

#include <public.sdk/source/common/memorystream.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace klvtest
{
using namespace Steinberg;

const juce::File vst3Library { KLV_VST3_LIBRARY };

Vst3Module::Vst3Module()
{
    // RTLD_NOW resolves every symbol at load, so a missing one fails here. When loading fails,
    // handle, entered and factory all stay unset, and Vst3Instance stops at its first check.
    handle = dlopen (vst3Library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        return;

    auto* enter = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
    // ModuleExit is called later only when ModuleEntry succeeded, and the factory is fetched only
    // after entry.
    entered = enter != nullptr && enter (handle);

    if (entered && getFactory != nullptr)
        factory.object = getFactory();
}

Vst3Module::~Vst3Module()
{
    // The factory's code lives in the library, so it is released before ModuleExit and dlclose.
    if (factory.object != nullptr)
        factory.object->release();

    factory.object = nullptr;

    if (entered)
        if (auto* leave = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
            leave();

    if (handle != nullptr)
        dlclose (handle);
}

Vst::SpeakerArrangement firstSpeakers (int numChannels)
{
    // Each bit names one speaker, so the low numChannels bits pick the first speakers: 2 gives (1
    // << 2) - 1 = 0b11, and 0 gives an empty arrangement. From 64 up, every bit is set, because
    // shifting a 64-bit value by 64 is undefined.
    return numChannels >= 64 ? ~Vst::SpeakerArrangement {} : (Vst::SpeakerArrangement { 1 } << numChannels) - 1;
}

HostBus::HostBus (int numChannels, int blockSize)
    : samples ((size_t) (numChannels * blockSize)), pointers ((size_t) numChannels)
{
    // All channels share one contiguous block. With blockSize 256, channel 1 starts at sample 256.
    // buffers keeps pointers.data(), so neither vector may be resized after this.
    for (size_t channel = 0; channel < pointers.size(); ++channel)
        pointers[channel] = samples.data() + channel * (size_t) blockSize;

    buffers.numChannels = numChannels;
    buffers.channelBuffers32 = pointers.data();
}

void ParameterChanges::add (Vst::ParamID id, double normalisedValue)
{
    // Each call adds a separate queue, even for an id already added.
    queues.emplace_back (id, normalisedValue);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < (int32) queues.size() ? &queues[(size_t) index] : nullptr;
}

tresult PLUGIN_API ParameterChanges::Queue::getPoint (int32 index, int32& offset, Vst::ParamValue& pointValue)
{
    // The single point sits at offset 0, so its value holds from the block's first sample.
    if (index != 0)
        return kInvalidArgument;

    offset = 0;
    pointValue = value;
    return kResultTrue;
}

Vst::ParamID vst3ParameterId (const juce::String& parameterId)
{
    // The mask clears the top bit of the signed hash. A hash of -1 becomes 0x7fffffff.
    return (Vst::ParamID) parameterId.hashCode() & 0x7fffffffu;
}

Vst3Instance::Vst3Instance (int inputWidth, int outputWidth, int blockSize)
    : Vst3Instance (BusArrangements { firstSpeakers (inputWidth), firstSpeakers (outputWidth) },
                    { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 })
{
}

Vst3Instance::Vst3Instance (const std::optional<BusArrangements>& arrangements, const Vst::ProcessSetup& setup)
{
    if (module.factory.object == nullptr)
        return;

    // The loop ends at the first audio-effect class whose createInstance succeeds, because
    // component.object is then set.
    for (int32 i = 0; i < module.factory.object->countClasses() && component.object == nullptr; ++i)
    {
        PClassInfo info;
        if (module.factory.object->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            module.factory.object->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component.object));
    }

    // The processor interface comes from the same component object. Released keeps and releases
    // that reference separately from the component's.
    if (component.object == nullptr || component.object->initialize (nullptr) != kResultOk
         || component.object->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor.object)) != kResultOk)
        return;

    // With no arrangements given, the plug-in keeps its own, and getArrangements reads them back.
    if (arrangements.has_value())
    {
        // These are copies because setBusArrangements takes non-const pointers. The same holds for
        // the setup copy below.
        auto inputs = arrangements->input, outputs = arrangements->output;

        if (processor.object->setBusArrangements (&inputs, 1, &outputs, 1) != kResultTrue)
            return;
    }

    auto processSetup = setup;

    if (processor.object->setupProcessing (processSetup) != kResultOk)
        return;

    // The main buses are activated before setActive, and their results are not checked.
    component.object->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component.object->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    // ready requires both activation and the start of processing. The destructor stops them only
    // in that case.
    ready = component.object->setActive (true) == kResultOk && processor.object->setProcessing (true) == kResultOk;
}

juce::MemoryBlock Vst3Instance::getState()
{
    MemoryStream stream;
    component.object->getState (&stream);
    return { stream.getData(), (size_t) stream.getSize() };
}

bool Vst3Instance::setState (const juce::MemoryBlock& state)
{
    // The stream wraps the block's own bytes for the duration of the call.
    MemoryStream stream (const_cast<void*> (state.getData()), (TSize) state.getSize());
    return component.object->setState (&stream) == kResultOk;
}

std::optional<BusArrangements> Vst3Instance::getArrangements() const
{
    BusArrangements arrangements {};

    // When construction stopped before the processor was obtained, this gives nullopt.
    if (processor.object == nullptr
         || processor.object->getBusArrangement (Vst::kInput, 0, arrangements.input) != kResultOk
         || processor.object->getBusArrangement (Vst::kOutput, 0, arrangements.output) != kResultOk)
        return std::nullopt;

    return arrangements;
}

// The body stops processing and deactivates, then terminates. After that the members release
// processor and component, and the module, declared first, is destroyed last, so the library stays
// loaded until both are released.
Vst3Instance::~Vst3Instance()
{
    if (ready)
    {
        processor.object->setProcessing (false);
        component.object->setActive (false);
    }

    if (component.object != nullptr)
        component.object->terminate();
}

bool Vst3Instance::process (HostBus& input, HostBus& output, int numSamples, Vst::IParameterChanges* changes,
                            Vst::ProcessContext* transport)
{
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    // There is always one input and one output bus, and only the first numSamples samples of each
    // buffer are used. The call needs a non-null processor.
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input.buffers;
    data.outputs = &output.buffers;
    data.inputParameterChanges = changes;
    data.processContext = transport;
    return processor.object->process (data) == kResultOk;
}

Vst3Controller::Vst3Controller (Vst3Instance& instance)
{
    TUID controllerClass {};
    auto* factory = instance.module.factory.object;

    // Steps run in order: the controller class id is read from the component, the controller is
    // created from the instance's factory, then initialized. The first failure leaves ready false.
    if (factory == nullptr || instance.component.object == nullptr
         || instance.component.object->getControllerClassId (controllerClass) != kResultOk
         || factory->createInstance (controllerClass, Vst::IEditController::iid, reinterpret_cast<void**> (&controller.object)) != kResultOk
         || controller.object->initialize (nullptr) != kResultOk)
        return;

    if (instance.component.object->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint.object)) != kResultOk
         || controller.object->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint.object)) != kResultOk)
        return;

    // Both directions are connected, and ready requires both.
    ready = componentPoint.object->connect (controllerPoint.object) == kResultOk
         && controllerPoint.object->connect (componentPoint.object) == kResultOk;
}

Vst3Controller::~Vst3Controller()
{
    // Both points are disconnected before the controller is terminated.
    if (componentPoint.object != nullptr && controllerPoint.object != nullptr)
    {
        componentPoint.object->disconnect (controllerPoint.object);
        controllerPoint.object->disconnect (componentPoint.object);
    }

    if (controller.object != nullptr)
        controller.object->terminate();
}

void fillWithNoise (HostBus& bus, int seed)
{
    juce::Random random (seed);
    // Samples are uniform in [-0.1, 0.1). A fixed seed gives the same noise on every call.
    for (auto& sample : bus.samples)
        sample = random.nextFloat() * 0.2f - 0.1f;
}

bool sounds (const HostBus& bus)
{
    return std::any_of (bus.samples.begin(), bus.samples.end(), [] (float x) { return x != 0.0f; });
}

// The count of sounding blocks restarts at 0 on any silent block, so 40 must sound in a row. Each
// block is followed by a 2 ms sleep. The function returns false on timeout or on a failed process
// call.
bool playUntilSettled (Vst3Instance& instance, int inputWidth, int outputWidth, int blockSize)
{
    HostBus noise (inputWidth, blockSize), silence (inputWidth, blockSize), output (outputWidth, blockSize);
    fillWithNoise (noise, 1);
    int soundingBlocks = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) patienceMilliseconds;

    while (soundingBlocks < 40)
    {
        if (juce::Time::getMillisecondCounter() > deadline || ! instance.process (noise, output, blockSize))
            return false;

        soundingBlocks = sounds (output) ? soundingBlocks + 1 : 0;
        juce::Thread::sleep (2);
    }

    // The 400 silent blocks that follow are not checked.
    for (int i = 0; i < 400; ++i)
        instance.process (silence, output, blockSize);

    return true;
}
}
