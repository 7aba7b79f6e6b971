#include "trellis/ScriptTimerPump.h"

#include <cmath>

namespace trellis
{

ScriptTimerPump::ScriptTimerPump (EcmascriptEngine& engineToDrive)
    : engine (engineToDrive)
{
}

ScriptTimerPump::~ScriptTimerPump()
{
    stopTimer();
}

void ScriptTimerPump::drain()
{
    stopTimer();

    try
    {
        const auto next = (double) engine.invoke ("__TrellisTimers__.drain", {});

        if (next >= 0)
            startTimer (juce::jmax (1, (int) std::ceil (next)));
    }
    catch (const EcmascriptEngine::Error& e)
    {
        juce::Logger::writeToLog ("Script timers failed: " + juce::String (e.what()));
    }
}

void ScriptTimerPump::timerCallback()
{
    drain();
}

} // namespace trellis
