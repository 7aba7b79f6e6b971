/*
 * Runs the built tools as child processes and keeps what each printed. runProcess wraps the
 * program in a shell that sends stderr to a temporary file, reads stdout to the end and parses it
 * as JSON into results, which step and steps search by each result's action field. runHost and
 * runOnBundle only put the tool's path and the bundle in front of the arguments.
 */
#include "HostProcess.h"

namespace klvtest
{

juce::var HostRun::step (const juce::String& action) const
{
    const auto found = steps (action);
    // A void var when no step has this action, so indexing it yields void values.
    return found.isEmpty() ? juce::var() : found.getFirst();
}

juce::Array<juce::var> HostRun::steps (const juce::String& action) const
{
    juce::Array<juce::var> found;

    if (const auto* all = results.getArray())
        for (const auto& result : *all)
            if (result["action"] == juce::var (action))
                found.add (result);

    return found;
}

juce::File klvBundle()
{
    // The module folder sits two levels below the bundle folder.
    return juce::File (KLV_VST3_MODULE_DIR).getParentDirectory().getParentDirectory();
}

HostRun runProcess (const juce::StringArray& program)
{
    // Through a shell, which keeps stderr apart and turns a crash into 128 + signal.
    const juce::TemporaryFile errors;
    // "sh" fills $0, so $1 is the error file; after shift, "$@" is the program alone.
    juce::StringArray command { "/bin/sh", "-c", "err=\"$1\"; shift; \"$@\" 2>\"$err\"", "sh",
                                errors.getFile().getFullPathName() };
    command.addArray (program);

    HostRun run;
    juce::ChildProcess process;

    // If the process cannot start, the run keeps exit code -1 and void results.
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return run;

    // Reads stdout to its end before waiting, so the child never blocks on a full pipe; the wait
    // then allows up to 120 seconds.
    run.out = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    run.exitCode = (int) process.getExitCode();
    run.err = errors.getFile().loadFileAsString();
    // Output that is not JSON leaves results void, which expectSucceeded reports as not an array.
    run.results = juce::JSON::parse (run.out);
    return run;
}

HostRun runHost (const juce::StringArray& arguments)
{
    juce::StringArray command { KLV_HOST_PATH };
    command.addArray (arguments);
    return runProcess (command);
}

HostRun runOnBundle (juce::StringArray arguments)
{
    arguments.insert (0, klvBundle().getFullPathName());
    return runHost (arguments);
}

} // namespace klvtest
