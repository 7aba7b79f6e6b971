#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tessaline::host
{

/** A failure that the host reports as one line on stderr and a non-zero exit. */
struct HostError : std::runtime_error
{
    using std::runtime_error::runtime_error;
    explicit HostError (const juce::String& message) : std::runtime_error (message.toStdString()) {}
};

/** A parameter set from its text form when a render reaches a point of its input. */
struct ScheduledChange
{
    int milliseconds;
    juce::String assignment;    // "parameter=value"
};

/** Random automation during a render: the seed of every random choice, and how many
    configuration switches a second of audio has on average. */
struct AutomationSettings
{
    unsigned int seed = 0;
    double switchesPerSecond = 0.5;
};

/** Settings of the renders; each step takes those given before it on the command line. */
struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;        // what the plug-in is prepared with
    std::vector<int> blockSizes;            // the sizes of the blocks sent, in turn; none: blockSize
    juce::File input;           // none: the embedded demo
    int settleMilliseconds = 250;
    std::vector<ScheduledChange> changes;   // in time order; simultaneous ones as given
    std::optional<AutomationSettings> automation;

    /** The size of the block with this index, counted from the start of a render. */
    int sizeOfBlock (size_t index) const;

    /** The longest block a render sends. */
    int largestBlock() const;
};

/** One step of a session; steps run in the order they were given. */
struct Action
{
    enum class Kind { info, layout, set, setNormalised, render, saveState, loadState, showEditor };

    Kind kind;
    juce::String argument;      // a file, or "parameter=value"
    int inputs = 0, outputs = 0;
    juce::String name = {};     // the option without its dashes, which tags the step's result
    RenderSettings settings = {};
};

/** The parsed command line: the bundle and the ordered steps with their settings. */
struct CommandLine
{
    juce::File bundle;
    std::vector<Action> actions;
    bool helpRequested = false;

    /** The settings in force at the first step: those the plug-in is loaded with. */
    RenderSettings initialSettings() const;

    static CommandLine parse (const juce::StringArray& arguments);
    static juce::String usage();
};

/** Hands out the arguments one by one, failing when an option lacks its value. */
class ArgumentReader
{
public:
    explicit ArgumentReader (const juce::StringArray& argumentsToRead) : arguments (argumentsToRead) {}

    bool atEnd() const              { return next >= arguments.size(); }
    juce::String take()             { return arguments[next++]; }
    juce::String valueOf (const juce::String& option);

private:
    const juce::StringArray& arguments;
    int next = 0;
};

/** "SEED[:RATE]": the seed and the configuration switches a second (0.5 when not given);
    a rate of 0, no switches, only where allowed. Throws a HostError. */
AutomationSettings parseAutomation (const juce::String& text, bool withoutSwitchesAllowed);

/** Takes an argument that is no option as the bundle; throws for an unknown option or a second bundle. */
void takeBundle (const juce::String& argument, juce::File& bundle);

/** Throws unless the bundle was given and a step follows the last setting. */
void checkComplete (const juce::File& bundle, const juce::String& settingAfterLastStep);

/** The whole text as a finite number, or a HostError naming what was expected. */
double parseNumber (const juce::String& text, const juce::String& what);

/** The whole text as an integer within [minimum, maximum], or a HostError. */
int parseInteger (const juce::String& text, const juce::String& what, int minimum, int maximum);

} // namespace tessaline::host
