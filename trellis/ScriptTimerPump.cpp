#include "trellis/ScriptTimerPump.h"

#include <cmath>
#include <limits>

namespace trellis
{

ScriptTimerPump::ScriptTimerPump (EcmascriptEngine& engineToDrive, ErrorReporter errorReporter)
    : engine (engineToDrive), reportError (std::move (errorReporter))
{
}

ScriptTimerPump::~ScriptTimerPump()
{
    stopTimer();
}

void ScriptTimerPump::drain()
{
    stopTimer();

    // The queue hands each failing callback's error to this function and runs the others.
    const juce::var report (juce::var::NativeFunction ([this] (const juce::var::NativeFunctionArgs& args)
    {
        reportError (args.numArguments > 0 ? args.arguments[0].toString() : juce::String());
        return juce::var();
    }));

    try
    {
        const auto next = (double) engine.invoke ("__TrellisTimers__.drain", { report });

        // Whatever the script answers, the wait stays within the timer's int range.
        if (std::isfinite (next) && next >= 0)
            startTimer ((int) juce::jlimit (1.0, (double) std::numeric_limits<int>::max(), std::ceil (next)));
    }
    catch (const EcmascriptEngine::Error& e)
    {
        reportError (e.what());
    }
}

void ScriptTimerPump::timerCallback()
{
    drain();
}

} // namespace trellis
