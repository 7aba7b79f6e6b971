/*
 * Parses the arguments into the bundle and an ordered list of steps, each holding a copy of the
 * settings given before it. parse walks the arguments once through an ArgumentReader. Setting
 * options change a running RenderSettings, and each step option copies it into its Action through
 * the add lambda. Numbers pass through parseNumber and parseInteger, which reject any text that is
 * not wholly a finite number in range. Every rejection is a HostError naming the argument, and
 * after the loop checkComplete requires a bundle and a step after the last setting, unless help
 * was asked for.
 */
#include "klvhost/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tessaline::host
{

double parseNumber (const juce::String& text, const juce::String& what)
{
    // Trimmed so that surrounding spaces pass, but strtod must then consume the rest: with
    // "12abc", end stops on 'a' and the text fails.
    const auto trimmed = text.trim().toStdString();
    char* end = nullptr;
    // Cleared because strtod sets errno only on failure; ERANGE then catches overflow such as
    // "1e999".
    errno = 0;
    const auto value = std::strtod (trimmed.c_str(), &end);

    // isfinite rejects "inf" and "nan", which strtod accepts.
    if (trimmed.empty() || *end != '\0' || errno == ERANGE || ! std::isfinite (value))
        throw HostError ("malformed " + what + " '" + text + "'");

    return value;
}

int parseInteger (const juce::String& text, const juce::String& what, int minimum, int maximum)
{
    const auto value = parseNumber (text, what);

    // "2.0" passes as 2 and "2.5" fails; the range is checked before the cast, so the conversion
    // stays within int.
    if (value != std::floor (value) || value < minimum || value > maximum)
        throw HostError (what + " must be a whole number from " + juce::String (minimum)
                         + " to " + juce::String (maximum) + ", not '" + text + "'");

    return (int) value;
}

AutomationSettings parseAutomation (const juce::String& text, bool withoutSwitchesAllowed)
{
    AutomationSettings automation;
    // The text before the first colon, or all of it without one; the seed must fit 0 to INT_MAX.
    automation.seed = (unsigned int) parseInteger (text.upToFirstOccurrenceOf (":", false, false), "automation seed",
                                                   0, std::numeric_limits<int>::max());

    if (text.containsChar (':'))
    {
        // "7:" leaves an empty rate, which parseNumber rejects; a bare "7" keeps the default 0.5.
        automation.switchesPerSecond = parseNumber (text.fromFirstOccurrenceOf (":", false, false), "switch rate");
        const auto lowest = withoutSwitchesAllowed ? "at least 0" : "above 0";

        // The allowed rate is above 0 up to 100, or 0 up to 100 when no switches are allowed;
        // "7:0" therefore fails for --automate, which passes false.
        if (automation.switchesPerSecond < 0.0 || (automation.switchesPerSecond == 0.0 && ! withoutSwitchesAllowed)
            || automation.switchesPerSecond > 100.0)
            throw HostError ("the switch rate must be " + juce::String (lowest) + " and at most 100 a second, not '" + text + "'");
    }

    return automation;
}

void takeBundle (const juce::String& argument, juce::File& bundle)
{
    // Known options were matched before this call, so anything left that starts with a dash is
    // unknown.
    if (argument.startsWith ("-"))
        throw HostError ("unknown option '" + argument + "'");

    // An empty File means no bundle yet; a second bare argument fails.
    if (bundle != juce::File())
        throw HostError ("unexpected argument '" + argument + "'");

    // Relative paths resolve against the working directory; getChildFile keeps an absolute path as
    // it is.
    bundle = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}

void checkComplete (const juce::File& bundle, const juce::String& settingAfterLastStep)
{
    if (bundle == juce::File())
        throw HostError ("no plug-in bundle given (see --help)");

    // A setting acts on the steps after it: one that no step follows would be lost.
    if (settingAfterLastStep.isNotEmpty())
        throw HostError (settingAfterLastStep + " is given after the last step, which it would not reach");
}

juce::String ArgumentReader::valueOf (const juce::String& option)
{
    // Throws instead of returning an empty value, so "--render" as the last argument names the
    // option that lacks it.
    if (atEnd())
        throw HostError (option + " needs a value");

    return take();
}

namespace
{
    juce::File fileFrom (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    Action step (Action::Kind kind, const juce::String& option, const juce::String& argument = {})
    {
        // name drops the two leading dashes: "--render" tags its result "render".
        return { kind, argument, 0, 0, option.substring (2) };
    }

    Action assignmentStep (Action::Kind kind, const juce::String& option, const juce::String& text)
    {
        // Needs a non-empty name before the first '=': "gain=" passes with an empty value, "=3"
        // fails.
        if (! text.containsChar ('=') || text.upToFirstOccurrenceOf ("=", false, false).isEmpty())
            throw HostError (option + " expects parameter=value, not '" + text + "'");

        return step (kind, option, text);
    }
}

int RenderSettings::sizeOfBlock (size_t index) const
{
    // Cycles through the list: sizes {64, 100} give 64, 100, 64, ... for indices 0, 1, 2.
    return blockSizes.empty() ? blockSize : blockSizes[index % blockSizes.size()];
}

int RenderSettings::largestBlock() const
{
    // blockSize counts even when a list is given: 512 with {64, 100} gives 512.
    return blockSizes.empty() ? blockSize : std::max (blockSize, *std::max_element (blockSizes.begin(), blockSizes.end()));
}

namespace
{
    std::vector<int> parseBlockSizes (const juce::String& text)
    {
        std::vector<int> sizes;

        for (const auto& token : juce::StringArray::fromTokens (text, ",", {}))
            sizes.push_back (parseInteger (token, "block size", 1, 65536));

        return sizes;
    }

    /** Keeps the changes in time order, simultaneous ones in the order given. */
    void schedule (std::vector<ScheduledChange>& changes, ScheduledChange change)
    {
        // upper_bound goes past equal times, so with changes at 100, 100 and 200, a new change at
        // 100 lands third, after the earlier ones.
        const auto later = std::upper_bound (changes.begin(), changes.end(), change.milliseconds,
                                             [] (int milliseconds, const auto& c) { return milliseconds < c.milliseconds; });
        changes.insert (later, std::move (change));
    }
}

CommandLine CommandLine::parse (const juce::StringArray& arguments)
{
    CommandLine result;
    ArgumentReader reader (arguments);
    RenderSettings settings;
    juce::String settingAfterLastStep;

    const auto add = [&] (Action action)
    {
        // Timed changes are set from their text forms on the message thread, which an
        // automated render leaves to the switches.
        if (settings.automation.has_value() && ! settings.changes.empty())
            throw HostError ("--change-at and --automate cannot be combined");

        // A copy: settings given later do not reach this step.
        action.settings = settings;
        result.actions.push_back (std::move (action));
        settingAfterLastStep = {};
    };

    while (! reader.atEnd())
    {
        const auto argument = reader.take();

        // Steps are marked too, but add clears the mark, so only a setting, or --help, can remain
        // at the end.
        if (argument.startsWith ("--"))
            settingAfterLastStep = argument;    // a step clears it again

        if (argument == "--help" || argument == "-h")
            result.helpRequested = true;
        else if (argument == "--info")
            add (step (Action::Kind::info, argument));
        else if (argument == "--layout")
        {
            auto action = step (Action::Kind::layout, argument);
            action.inputs = parseInteger (reader.valueOf (argument), "input channel count", 0, 1024);
            action.outputs = parseInteger (reader.valueOf (argument), "output channel count", 0, 1024);
            add (action);
        }
        else if (argument == "--set")
            add (assignmentStep (Action::Kind::set, argument, reader.valueOf (argument)));
        else if (argument == "--set-normalised")
            add (assignmentStep (Action::Kind::setNormalised, argument, reader.valueOf (argument)));
        else if (argument == "--render")
            add (step (Action::Kind::render, argument, reader.valueOf (argument)));
        else if (argument == "--save-state")
            add (step (Action::Kind::saveState, argument, reader.valueOf (argument)));
        else if (argument == "--load-state")
            add (step (Action::Kind::loadState, argument, reader.valueOf (argument)));
        else if (argument == "--show-editor")
            add (step (Action::Kind::showEditor, argument, reader.valueOf (argument)));
        else if (argument == "--change-at")
        {
            const auto milliseconds = parseInteger (reader.valueOf (argument), "change time", 0, 3600000);
            const auto change = assignmentStep (Action::Kind::set, argument, reader.valueOf (argument));
            // Only the time and the assignment text are kept; the Action built to check the text
            // is dropped.
            schedule (settings.changes, { milliseconds, change.argument });
        }
        else if (argument == "--automate")
            settings.automation = parseAutomation (reader.valueOf (argument), false);
        else if (argument == "--input")
            settings.input = fileFrom (reader.valueOf (argument));
        else if (argument == "--sample-rate")
            settings.sampleRate = (double) parseInteger (reader.valueOf (argument), "sample rate", 8000, 768000);
        else if (argument == "--block-size")
            settings.blockSize = parseInteger (reader.valueOf (argument), "block size", 1, 65536);
        else if (argument == "--block-sizes")
            settings.blockSizes = parseBlockSizes (reader.valueOf (argument));
        else if (argument == "--settle-ms")
            settings.settleMilliseconds = parseInteger (reader.valueOf (argument), "settle time", 0, 60000);
        else
            takeBundle (argument, result.bundle);
    }

    // Skipped with --help, so "--help" alone parses without a bundle.
    if (! result.helpRequested)
        checkComplete (result.bundle, settingAfterLastStep);

    return result;
}

RenderSettings CommandLine::initialSettings() const
{
    // With no steps, the defaults.
    return actions.empty() ? RenderSettings() : actions.front().settings;
}

juce::String CommandLine::usage()
{
    return "usage: klvhost BUNDLE.vst3 [settings and steps]\n"
           "Loads a VST3 bundle as a host does and runs the steps in order; prints one JSON\n"
           "array with a result per step on stdout.\n"
           "steps:\n"
           "  --info                     identity, buses and parameters\n"
           "  --layout IN OUT            ask for IN input and OUT output channels (discrete)\n"
           "  --set PARAM=VALUE          set a parameter (id or name) from its text form\n"
           "  --set-normalised PARAM=V   set a parameter to a normalised value 0..1\n"
           "  --render OUT.wav           render the input (or the embedded demo) to 32-bit float WAV\n"
           "  --save-state FILE          write the plug-in state\n"
           "  --load-state FILE          restore the plug-in state\n"
           "  --show-editor FILE         show the editor in a window until FILE exists\n"
           "settings (each acts on the steps after it):\n"
           "  --input IN.wav             render this file instead of the embedded demo\n"
           "  --sample-rate HZ           render rate (default 48000)\n"
           "  --block-size N             the block size the plug-in is prepared with and renders in (default 512)\n"
           "  --block-sizes N,N,...      render in blocks of these sizes in turn instead, larger ones too\n"
           "  --settle-ms MS             before rendering, once the plug-in sounds: at least this much\n"
           "                             silence at real-time pace (default 250)\n"
           "  --change-at MS PARAM=VALUE set a parameter MS into every render; a render with\n"
           "                             changes runs at real-time pace so they can take effect\n"
           "  --automate SEED[:RATE]     render on an audio thread, every automatable parameter at a\n"
           "                             random value before each block (held while a chain fades),\n"
           "                             while the configurations switch at random RATE times a\n"
           "                             second (default 0.5)\n";
}

} // namespace tessaline::host
