#pragma once

#include "HostedState.h"

#include <condition_variable>
#include <mutex>

namespace klvtest
{

/** Holds a plug-in's own message thread still between the steps of a host.

    On Linux a plug-in whose editor was never opened runs a message thread of its own,
    and restores a state that the host sets there, later. Were the host to call into an
    instance while that thread restores it, the host would read values half-way (the
    client's controller re-reads them while the host sets a state) and see them wrongly.
    So two spare instances of the plug-in take turns as gates: a state handed to one
    changes its master gain, and the host's listener that hears the change, on the
    plug-in's thread, keeps the thread there until the next step. Messages run in the
    order they were posted: once the next gate is reached, everything posted before it
    has run, and nothing runs until the host lets the thread go on again.
*/
class PlugInThreadGate
{
public:
    PlugInThreadGate (juce::AudioPluginFormatManager& formats, const juce::PluginDescription& type);
    ~PlugInThreadGate();

    /** Lets everything posted so far run and holds the thread again; false if it did not come back in time. */
    bool advance();

    /** Lets the thread run freely (the plug-in's timers, its chain rebuilding) until the next advance. */
    void release();

private:
    struct Gate : private juce::AudioProcessorListener
    {
        Gate (PlugInThreadGate& owner, int index, juce::AudioPluginFormatManager& formats, const juce::PluginDescription& type);
        ~Gate() override;

        void sendNextState();
        void sendBallast (int size);

        void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float) override;
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        PlugInThreadGate& owner;
        const int index;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        HostedState saved;
        juce::MemoryBlock states[2], current;
        int next = 0;
        int watchedParameter = -1;
    };

    static constexpr int none = -1;

    void arrive (int gate);
    void callInto (int gate, const std::function<void()>& call);
    bool waitFor (int gate, int milliseconds);

    std::mutex mutex;
    std::condition_variable changed;
    int holding = none;          // the gate that holds the thread now
    int hostCallingInto = none;  // the gate whose state the host is setting

    std::unique_ptr<Gate> gates[2];
};

} // namespace klvtest
