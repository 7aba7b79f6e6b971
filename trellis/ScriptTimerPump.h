#pragma once

#include "trellis/EcmascriptEngine.h"

namespace trellis
{

/** Drives the script's timer queue (__TrellisTimers__) from the message loop:
    drains it, then waits for the delay that the script reports. A script error
    on the way is written to the log and never reaches the message loop. */
class ScriptTimerPump : private juce::Timer
{
public:
    explicit ScriptTimerPump (EcmascriptEngine& engineToDrive);
    ~ScriptTimerPump() override;

    /** Runs the due timers now; call it after every call into the script that
        may have queued one. */
    void drain();

private:
    void timerCallback() override;

    EcmascriptEngine& engine;

    JUCE_DECLARE_NON_COPYABLE (ScriptTimerPump)
};

} // namespace trellis
