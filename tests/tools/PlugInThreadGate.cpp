#include "PlugInThreadGate.h"

namespace klvtest
{

namespace
{
    const juce::String watchedId { "MasterGain" }, watchedName { "Master Gain" };

    // A held thread comes back at once. A free one would restore a gate while the host still
    // sets its state, where the gate must not hold it: so it is first kept busy with a slow
    // restore of the other gate that changes nothing, longer on each attempt.
    constexpr int heldTimeoutMilliseconds = 30000;
    constexpr int freeTimeoutMilliseconds = 5000;
    constexpr int freeAttempts = 6;
    constexpr int firstBallastSize = 1 << 20;

    // A VST3 host knows the parameters by number and name only.
    int parameterIndexOf (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (1024) == name)
                return parameter->getParameterIndex();

        return -1;
    }

    juce::MemoryBlock binaryXml (const juce::XmlElement& element)
    {
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (element, result);
        return result;
    }

    // The block with the watched parameter at another value (in decibels).
    juce::MemoryBlock withWatchedValue (const juce::MemoryBlock& block, const char* value)
    {
        const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        const auto parameters = juce::parseXML (state->getStringAttribute ("ProcessorState"));

        for (auto* child : parameters->getChildIterator())
            if (child->getStringAttribute ("id") == watchedId)
                child->setAttribute ("value", value);

        state->setAttribute ("ProcessorState", parameters->toString());
        return binaryXml (*state);
    }

    // The same block with a long attribute that the restore has to read and then leaves alone.
    juce::MemoryBlock withBallast (const juce::MemoryBlock& block, int size)
    {
        const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        state->setAttribute ("Ballast", juce::String::repeatedString ("x", size));
        return binaryXml (*state);
    }
}

PlugInThreadGate::Gate::Gate (PlugInThreadGate& ownerToUse, int indexToUse,
                              juce::AudioPluginFormatManager& formats, const juce::PluginDescription& type)
    : owner (ownerToUse), index (indexToUse)
{
    juce::String error;
    instance = formats.createPluginInstance (type, 48000.0, 512, error);
    jassert (instance != nullptr);

    saved = HostedState::of (*instance);
    current = saved.block;
    states[0] = withWatchedValue (saved.block, "-12");
    states[1] = withWatchedValue (saved.block, "6");
    watchedParameter = parameterIndexOf (*instance, watchedName);
    instance->addListener (this);
}

PlugInThreadGate::Gate::~Gate()
{
    instance->removeListener (this);
}

void PlugInThreadGate::Gate::sendNextState()
{
    current = states[next];
    saved.load (*instance, current);
    next = 1 - next;
}

void PlugInThreadGate::Gate::sendBallast (int size)
{
    saved.load (*instance, withBallast (current, size));
}

void PlugInThreadGate::Gate::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    if (parameterIndex == watchedParameter)
        owner.arrive (index);
}

//==============================================================================
PlugInThreadGate::PlugInThreadGate (juce::AudioPluginFormatManager& formats, const juce::PluginDescription& type)
{
    for (int i = 0; i < 2; ++i)
        gates[i] = std::make_unique<Gate> (*this, i, formats, type);
}

PlugInThreadGate::~PlugInThreadGate()
{
    release();

    for (auto& gate : gates)
        gate.reset();
}

// Runs on the plug-in's thread (and on the host's, while it sets a gate's state).
void PlugInThreadGate::arrive (int gate)
{
    std::unique_lock<std::mutex> lock (mutex);

    // The host is inside this gate's instance and would wait for the thread that waits for it.
    if (gate == hostCallingInto)
        return;

    holding = gate;
    changed.notify_all();
    changed.wait (lock, [this, gate] { return holding != gate; });
}

bool PlugInThreadGate::advance()
{
    for (int attempt = 0; attempt < freeAttempts; ++attempt)
    {
        int gate = none;
        bool wasHeld = false;

        {
            const std::lock_guard<std::mutex> lock (mutex);
            wasHeld = holding != none;
            gate = holding == 0 ? 1 : 0;
        }

        if (! wasHeld)
            callInto (1 - gate, [&] { gates[1 - gate]->sendBallast (firstBallastSize << attempt); });

        callInto (gate, [&] { gates[gate]->sendNextState(); });
        release();

        if (waitFor (gate, wasHeld ? heldTimeoutMilliseconds : freeTimeoutMilliseconds))
            return true;

        if (wasHeld)
            return false;
    }

    return false;
}

void PlugInThreadGate::callInto (int gate, const std::function<void()>& call)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);

        // Only a late arrival can hold it here; the host would wait for the held thread.
        if (holding == gate)
            holding = none;

        hostCallingInto = gate;
        changed.notify_all();
    }

    call();

    const std::lock_guard<std::mutex> lock (mutex);
    hostCallingInto = none;
}

bool PlugInThreadGate::waitFor (int gate, int milliseconds)
{
    std::unique_lock<std::mutex> lock (mutex);
    return changed.wait_for (lock, std::chrono::milliseconds (milliseconds), [this, gate] { return holding == gate; });
}

void PlugInThreadGate::release()
{
    const std::lock_guard<std::mutex> lock (mutex);
    holding = none;
    changed.notify_all();
}

} // namespace klvtest
