#pragma once

#include "trellis/EcmascriptEngine.h"

#include <functional>

namespace trellis
{

/** Drives the script's timer queue (__TrellisTimers__) from the message loop:
    drains it, then waits for the delay that the script reports. The script errors
    of the timers' callbacks, and a failure of the queue itself, go to the error
    reporter and never reach the message loop. */
class ScriptTimerPump : private juce::Timer
{
public:
    using ErrorReporter = std::function<void (const juce::String& message)>;

    ScriptTimerPump (EcmascriptEngine& engineToDrive, ErrorReporter errorReporter);
    ~ScriptTimerPump() override;

    /** Runs the due timers now; call it after every call into the script that
        may have queued one. */
    void drain();

private:
    void timerCallback() override;

    EcmascriptEngine& engine;
    ErrorReporter reportError;

    JUCE_DECLARE_NON_COPYABLE (ScriptTimerPump)
};

} // namespace trellis
