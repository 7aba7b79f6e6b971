/*
 * Runs a render on an audio thread of its own, which gives every automated parameter a random
 * value before each block outside a switch window, while the calling thread runs the message loop
 * and switches the input and output configurations at random moments. The two threads meet only in
 * atomics: renderedTo reports progress, switchRequested hands a finished switch to the audio
 * thread so it opens a window in steps, and stopRequested and finished end the loop. Call start
 * first, then switchWhenDue as the message loop runs, then finish, which joins the thread before
 * steps, descriptions and any caught exception are read. The generators seeded with seed and seed
 * + 1 give each thread its own sequence of draws.
 */
#include "klvhost/AutomationSoak.h"

#include "klvhost/ParameterControl.h"

#include <chrono>

namespace tessaline::host
{

namespace
{
    // Each window reaches ceil(0.05 * rate) samples after a switch, e.g. 2400 at 48000 Hz.
    constexpr double fadeSeconds = 0.05;   // the plug-in's fade on each side of a switch
    constexpr int messageLoopSliceMs = 5;
}

// Only the playing flag is set; every other field of the position stays empty.
juce::Optional<juce::AudioPlayHead::PositionInfo> AutomationSoak::PlayingHead::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (true);
    return info;
}

AutomationSoak::AutomationSoak (juce::AudioPluginInstance& instanceToRun, const AutomationSettings& settingsToUse,
                                double rate, int longestBlock, double paceToKeep)
    : instance (instanceToRun),
      settings (settingsToUse),
      sampleRate (rate),
      pace (paceToKeep),
      inputConfig (&ParameterControl (instance).find ("Input Channel Config")),
      outputConfig (&ParameterControl (instance).find ("Output Channel Config")),
      audioRandom (settings.seed),
      messageRandom (settings.seed + 1),
      steps (instance.getMainBusNumOutputChannels(), (int) std::ceil (fadeSeconds * rate), longestBlock)
{
    // The bypass parameter is left out so that random values never bypass the plug-in.
    for (auto* parameter : instance.getParameters())
        if (parameter->isAutomatable() && parameter != instance.getBypassParameter())
            automated.add (parameter);
}

AutomationSoak::~AutomationSoak()
{
    halt();
}

void AutomationSoak::halt()
{
    // Only a started, unjoined thread is joinable, so a second call, or a call before start, does
    // nothing.
    if (audio.joinable())
    {
        stopRequested = true;
        audio.join();
        // The head is detached only once the audio thread can no longer call into the plug-in.
        instance.setPlayHead (nullptr);
    }
}

void AutomationSoak::automate()
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (auto* parameter : automated)
        parameter->setValue (unit (audioRandom));
}

void AutomationSoak::switchConfigurations()
{
    const auto pick = [this] (juce::AudioProcessorParameter& choice)
    {
        // last is the highest step index, at least 1, so the division is never by zero; with 4
        // steps the picks are 0, 1/3, 2/3 and 1.
        const auto last = juce::jmax (1, choice.getNumSteps() - 1);
        return (float) std::uniform_int_distribution<int> (0, last) (messageRandom) / (float) last;
    };

    auto input = inputConfig->getValue(), output = outputConfig->getValue();

    // Draws again until at least one of the two values differs from the current one, so every
    // switch changes something.
    while (juce::approximatelyEqual (input, inputConfig->getValue()) && juce::approximatelyEqual (output, outputConfig->getValue()))
    {
        input = pick (*inputConfig);
        output = pick (*outputConfig);
    }

    inputConfig->setValue (input);
    outputConfig->setValue (output);
    descriptions.add (inputConfig->getText (input, 1024) + " to " + outputConfig->getText (output, 1024));
    // Raised only after both values are set, so the window the audio thread opens belongs to
    // values already in place.
    switchRequested = true;
}

// No switches at a rate of 0.
juce::int64 AutomationSoak::nextSwitchAfter (juce::int64 position)
{
    if (settings.switchesPerSecond <= 0.0)
        return std::numeric_limits<juce::int64>::max();

    // The gap is uniform between half and one and a half times the mean period: at 0.5 a second, 1
    // to 3 seconds, 48000 to 144000 samples at 48000 Hz.
    std::uniform_real_distribution<double> interval (0.5 / settings.switchesPerSecond, 1.5 / settings.switchesPerSecond);
    return position + (juce::int64) (interval (messageRandom) * sampleRate);
}

void AutomationSoak::renderOnAudioThread (juce::int64 length, const BlockRenderer& renderBlock)
{
    try
    {
        const auto start = std::chrono::steady_clock::now();

        // Each block starts where renderedTo says the last one ended; a stop is seen only between
        // blocks.
        for (juce::int64 position = 0; position < length && ! stopRequested; position = renderedTo.load())
        {
            // exchange clears the request, so each switch is taken once; switchesTaken numbers
            // them from 0.
            if (switchRequested.exchange (false))
                steps.beginSwitch (position, switchesTaken++);

            // The parameters hold still while a chain fades, so that a step there is the switch's own.
            if (! steps.isInWindow (position))
                automate();
            int numSamples = 0;
            const auto& block = renderBlock (position, numSamples);
            steps.add (block, numSamples, position);
            renderedTo = position + numSamples;

            // Sleeps until renderedTo samples are due at pace times real time: at pace 4 and 48000
            // Hz, 48000 samples are due after 0.25 s. When the thread is behind, it does not wait.
            const std::chrono::duration<double> rendered ((double) renderedTo.load() / sampleRate / pace);
            std::this_thread::sleep_until (start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (rendered));
        }
    }
    catch (...)
    {
        // Kept for finish to rethrow on the calling thread; an exception leaving a std::thread's
        // function would end the process.
        failure = std::current_exception();
    }

    // Set on both paths, so run's loop ends after a failure too.
    finished = true;
}

void AutomationSoak::start (const BlockRenderer& renderBlock, juce::int64 length)
{
    instance.setPlayHead (&playing);
    // Drawn here, before the thread starts, because messageRandom belongs to the message thread.
    nextSwitch = nextSwitchAfter (0);
    audio = std::thread ([this, length, renderBlock] { renderOnAudioThread (length, renderBlock); });
}

void AutomationSoak::switchWhenDue()
{
    // A switch that the audio thread has not taken yet blocks the next one. Due times are counted
    // in rendered samples, not wall-clock time.
    if (! finished && ! switchRequested && renderedTo.load() >= nextSwitch)
    {
        switchConfigurations();
        nextSwitch = nextSwitchAfter (renderedTo.load());
    }
}

juce::var AutomationSoak::finish()
{
    // halt joins the thread first, so failure, steps and switchesTaken are read only after it has
    // ended.
    halt();

    if (failure != nullptr)
        std::rethrow_exception (failure);

    juce::Array<juce::var> names;
    for (auto* parameter : automated)
        names.add (parameter->getName (1024));

    auto result = steps.toVar (descriptions);
    result.getDynamicObject()->setProperty ("seed", (juce::int64) settings.seed);
    result.getDynamicObject()->setProperty ("switchesPerSecond", settings.switchesPerSecond);
    result.getDynamicObject()->setProperty ("automated", names);
    return result;
}

juce::var AutomationSoak::run (juce::int64 length, const BlockRenderer& renderBlock)
{
    start (renderBlock, length);

    // Runs the message loop in 5 ms slices, so the plug-in's message-thread work goes on and a due
    // switch waits at most one slice.
    while (! finished)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (messageLoopSliceMs);
        switchWhenDue();
    }

    return finish();
}

} // namespace tessaline::host
