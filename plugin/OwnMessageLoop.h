#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace tessaline
{

/** Runs the framework's message loop on a thread of its own, which becomes the message
    thread, for a client that leaves the loop to a host that runs none: the Unity client
    on Linux. Without it no timer fires, so no chain is ever built. Shared by every
    processor that needs it; the loop stops when the last one goes.
*/
class OwnMessageLoop : private juce::Thread
{
public:
    OwnMessageLoop();
    ~OwnMessageLoop() override;

    /** True when the client that creates processors here runs no message loop. */
    static bool isNeeded();

private:
    void run() override;

    juce::WaitableEvent running;
};

/** Keeps the loop running while a processor exists, and lets it hold the message manager
    lock while the client builds or takes apart objects from a thread that is not the
    loop's, so the loop never runs a callback of a half-made or half-gone object.
    The lock is held from construction on.
*/
class OwnMessageLoopUser
{
protected:
    OwnMessageLoopUser()             { holdLock(); }

    void holdLock()                  { if (! lock.has_value()) lock.emplace(); }
    void releaseLock()               { lock.reset(); }

private:
    juce::SharedResourcePointer<OwnMessageLoop> loop;
    std::optional<juce::MessageManagerLock> lock;
};

} // namespace tessaline
