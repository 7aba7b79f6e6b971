#pragma once

#include <juce_core/juce_core.h>

// Runs the built klvhost as a child process against the built bundle, as a DAW would load it.

namespace klvtest
{

struct HostRun
{
    int exitCode = -1;
    juce::String out, err;
    juce::var results;

    /** The result of the first step of this kind. */
    juce::var step (const juce::String& action) const
    {
        if (const auto* steps = results.getArray())
            for (const auto& result : *steps)
                if (result["action"] == juce::var (action))
                    return result;

        return {};
    }
};

inline juce::File bundle()
{
    return juce::File (KLV_VST3_MODULE_DIR).getParentDirectory().getParentDirectory();
}

/** Runs klvhost through a shell, which keeps stderr apart and turns a crash into 128 + signal. */
inline HostRun runHost (const juce::StringArray& arguments, int timeoutMilliseconds = 120000)
{
    const juce::TemporaryFile errors;
    juce::StringArray command { "/bin/sh", "-c", "err=\"$1\"; shift; \"$@\" 2>\"$err\"", "sh",
                                errors.getFile().getFullPathName(), KLV_HOST_PATH };
    command.addArray (arguments);

    HostRun run;
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return run;

    run.out = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMilliseconds);
    run.exitCode = (int) process.getExitCode();
    run.err = errors.getFile().loadFileAsString();
    run.results = juce::JSON::parse (run.out);
    return run;
}

/** klvhost with the built bundle and these arguments. */
inline HostRun runOnBundle (juce::StringArray arguments)
{
    arguments.insert (0, bundle().getFullPathName());
    return runHost (arguments);
}

} // namespace klvtest
