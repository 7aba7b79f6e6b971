/*
 * Runs the built tools as child processes through a shell and collects the exit code, stdout,
 * stderr and stdout parsed as JSON into a HostRun, whose lookups pick results by their action
 * field. runHost and runOnBundle only prepend the tool path and the bundle path before calling
 * runCommand.
 */
#include "support/host/HostProcess.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace klvtest
{

juce::var HostRun::step (const juce::String& action) const
{
    const auto found = steps (action);
    return found.isEmpty() ? juce::var() : found.getFirst();
}

juce::Array<juce::var> HostRun::steps (const juce::String& action) const
{
    juce::Array<juce::var> found;

    // When stdout was not a JSON array, there are no results to match, so the lookup finds no
    // steps rather than failing.
    if (const auto* all = results.getArray())
        for (const auto& result : *all)
            if (result["action"] == juce::var (action))
                found.add (result);

    return found;
}

juce::File klvBundle()
{
    return juce::File (KLV_VST3_MODULE_DIR).getParentDirectory().getParentDirectory();
}

HostRun runCommand (const juce::StringArray& program)
{
    // Through a shell, which keeps stderr apart and turns a crash into 128 + signal.
    const juce::TemporaryFile errors;
    // The shell takes the error file as $1, shifts it off and runs the remaining words with stderr
    // redirected there; the word "sh" fills $0.
    juce::StringArray command { "/bin/sh", "-c", "err=\"$1\"; shift; \"$@\" 2>\"$err\"", "sh",
                                errors.getFile().getFullPathName() };
    command.addArray (program);

    HostRun run;
    juce::ChildProcess process;

    // If the process cannot start, the run keeps exitCode -1 and empty output.
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return run;

    run.out = process.readAllProcessOutput();
    // Output is read to its end first, so this wait usually ends at once; the limit is two
    // minutes.
    process.waitForProcessToFinish (120000);
    run.exitCode = (int) process.getExitCode();
    run.err = errors.getFile().loadFileAsString();
    run.results = juce::JSON::parse (run.out);
    return run;
}

HostRun runHost (const juce::StringArray& arguments)
{
    juce::StringArray command { KLV_HOST_PATH };
    command.addArray (arguments);
    return runCommand (command);
}

HostRun runOnBundle (juce::StringArray arguments)
{
    arguments.insert (0, klvBundle().getFullPathName());
    return runHost (arguments);
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    // An unreadable or unknown file gives an empty buffer with no channels.
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    return samples;
}

} // namespace klvtest
