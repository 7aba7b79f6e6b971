/*
 * Runs the built plug-in bundle in the separate klvhost process and checks what it reports back as
 * JSON steps: identity, buses, parameters, layouts, renders, saved state and error handling. Each
 * test starts one or more host processes with runOnBundle or runHost, then reads the per-step
 * results through step and steps. parameterNamed and pluginParameterNames look entries up in the
 * parameter list that an "info" step returns. The KlvHost fixture gives each test its own scratch
 * directory for rendered audio and state files, and removes it afterwards.
 */
#include "support/host/HostProcess.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <string>

// Drives the built bundle through klvhost, a separate process, as a DAW would load it.

namespace
{
    using klvtest::runHost;
    using klvtest::runOnBundle;

    // Finds the first entry in an info step's parameter array whose name matches exactly; it
    // expects info to hold a "parameters" array.
    juce::var parameterNamed (const juce::var& info, const juce::String& name)
    {
        for (const auto& parameter : *info["parameters"].getArray())
            if (parameter["name"] == juce::var (name))
                return parameter;

        // With no match this returns a void var, so a caller reading ["text"] from it gets an
        // empty string and the comparison fails rather than the lookup throwing.
        return {};
    }

    /** The names of the plug-in's own parameters, without the client's bypass. */
    juce::StringArray pluginParameterNames()
    {
        // Asks a fresh host process for its info and keeps every name except "Bypass", in the
        // host's order, so callers can set or compare only the plug-in's own parameters.
        juce::StringArray result;
        const auto parameters = runOnBundle ({ "--info" }).step ("info")["parameters"];

        for (const auto& parameter : *parameters.getArray())
            if (parameter["name"] != juce::var ("Bypass"))
                result.add (parameter["name"].toString());

        return result;
    }

    class KlvHost : public ::testing::Test
    {
    protected:
        // createTempFile only picks an unused path; SetUp turns it into a directory, and TearDown
        // deletes it with everything the test wrote there.
        juce::File scratch = juce::File::createTempFile ("klvhost");

        void SetUp() override      { ASSERT_TRUE (scratch.createDirectory()); }
        void TearDown() override   { scratch.deleteRecursively(); }
    };
}

TEST_F (KlvHost, reportsTheIdentityAndBusesAsADawSeesThem)
{
    // A run with only "--info" shows the plug-in in its default state, because every runOnBundle
    // call starts a new process.
    const auto run = runOnBundle ({ "--info" });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    const auto info = run.step ("info");
    const auto plugin = info["plugin"];
    EXPECT_EQ (plugin["name"].toString(), "KLV");
    EXPECT_EQ (plugin["manufacturer"].toString(), "Tessaline");
    EXPECT_EQ (plugin["version"].toString(), "1.2.1");
    EXPECT_TRUE (plugin["category"].toString().contains ("Fx"));
    EXPECT_TRUE (plugin["category"].toString().contains ("Spatial"));
    EXPECT_EQ (plugin["latencySamples"], juce::var (0));

    // The last eight bytes of the class id are the manufacturer code and the plug-in code.
    const auto codes = juce::String::toHexString ("RhmbKv9z", 8, 0).toUpperCase();
    // A class id of 16 bytes prints as 32 hex digits, so the eight code characters, turned into 16
    // hex digits above, must form its tail.
    EXPECT_EQ (plugin["classId"].toString().length(), 32);
    EXPECT_TRUE (plugin["classId"].toString().endsWith (codes)) << plugin["classId"].toString();

    // Both directions are checked the same way: exactly one bus each, named "Input" and "Output",
    // with 24 channels.
    for (const auto& [direction, name] : { std::pair { "inputs", "Input" }, std::pair { "outputs", "Output" } })
    {
        const auto* buses = info["buses"][direction].getArray();
        ASSERT_NE (buses, nullptr);
        ASSERT_EQ (buses->size(), 1) << direction;
        EXPECT_EQ (buses->getFirst()["name"].toString(), name);
        EXPECT_EQ (buses->getFirst()["channels"], juce::var (24));
    }
}

TEST_F (KlvHost, listsEveryParameterWithItsValuesAndTexts)
{
    const auto run = runOnBundle ({ "--info" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto info = run.step ("info");
    const auto* parameters = info["parameters"].getArray();
    ASSERT_NE (parameters, nullptr);

    // Each parameter's index must equal its position in the array, so the host lists them in order
    // with no gaps.
    for (int i = 0; i < parameters->size(); ++i)
    {
        const auto& parameter = parameters->getReference (i);
        EXPECT_EQ (parameter["index"], juce::var (i));
        EXPECT_TRUE (parameter["id"].toString().isNotEmpty());
        EXPECT_TRUE (parameter["name"].toString().isNotEmpty());
        EXPECT_TRUE (parameter["automatable"].isBool());

        // Both the current value and the default are normalised, so each must lie in 0..1.
        for (const auto* key : { "value", "default" })
        {
            EXPECT_GE ((double) parameter[key], 0.0) << key;
            EXPECT_LE ((double) parameter[key], 1.0) << key;
        }
    }

    // These texts are the defaults, which a fresh process always reports.
    EXPECT_EQ (parameterNamed (info, "Input Channel Config")["text"].toString(), "Mono");
    EXPECT_EQ (parameterNamed (info, "Output Channel Config")["text"].toString(), "Binaural(QSB)");
}

TEST_F (KlvHost, negotiatesBusLayouts)
{
    struct Case { int inputs, outputs; bool accepted; };

    // The cases bound the layouts: any input count from 1 to 24 with 1 to 64 outputs is accepted,
    // while zero on either side or 65 outputs is refused.
    for (const auto& c : { Case { 24, 24, true }, Case { 1, 64, true }, Case { 1, 2, true },
                           Case { 24, 0, false }, Case { 0, 2, false }, Case { 24, 65, false } })
    {
        const auto run = runOnBundle ({ "--layout", juce::String (c.inputs), juce::String (c.outputs) });
        SCOPED_TRACE (juce::String (c.inputs) + " in / " + juce::String (c.outputs) + " out");

        if (c.accepted)
        {
            // An accepted layout must exit 0 and echo back the exact channel counts it was asked
            // for.
            ASSERT_EQ (run.exitCode, 0) << run.err;
            const auto layout = run.step ("layout");
            EXPECT_EQ (layout["accepted"], juce::var (true));
            EXPECT_EQ (layout["inputs"], juce::var (c.inputs));
            EXPECT_EQ (layout["outputs"], juce::var (c.outputs));
        }
        else
        {
            // A refused layout ends the run with exit code 1 and a message, not with a fallback
            // layout.
            EXPECT_EQ (run.exitCode, 1);
            EXPECT_TRUE (run.err.contains ("unsupported layout")) << run.err;
        }
    }
}

TEST_F (KlvHost, setsParametersByNameOrIdAsTextOrNormalised)
{
    const auto info = runOnBundle ({ "--info" }).step ("info");
    // The id is read from a fresh info run so the second case can address the parameter by id
    // instead of by name.
    const auto inputId = parameterNamed (info, "Input Channel Config")["id"].toString();

    struct Case { const char* option; juce::String assignment; const char* name; const char* text; };

    // Cases: set by name with display text; set by id with a normalised value (0 gives "Mono");
    // set by name with normalised 1, where only the value is checked because no text is given.
    for (const auto& c : { Case { "--set", "Output Channel Config=Stereo", "Output Channel Config", "Stereo" },
                           Case { "--set-normalised", inputId + "=0", "Input Channel Config", "Mono" },
                           Case { "--set-normalised", "Output Channel Config=1", "Output Channel Config", nullptr } })
    {
        const auto run = runOnBundle ({ c.option, c.assignment, "--info" });
        SCOPED_TRACE (c.assignment);
        ASSERT_EQ (run.exitCode, 0) << run.err;

        const auto reported = parameterNamed (run.step ("info"), c.name);
        // Dropping the two dashes gives the step name, e.g. "--set-normalised" becomes
        // "set-normalised", and that step must report the resolved parameter name even when an id
        // was given.
        EXPECT_EQ (run.step (juce::String (c.option).substring (2))["name"], juce::var (c.name));

        if (c.text != nullptr)
            EXPECT_EQ (reported["text"].toString(), c.text);
        else
            EXPECT_EQ ((double) reported["value"], 1.0);
    }
}

TEST_F (KlvHost, rendersTheDemoToAFiniteFloatFileWithinTheClipRange)
{
    struct Case { juce::StringArray layout; const char* sampleRate; const char* blockSize; int outputs; };

    // Without --layout the host renders all 24 outputs. The other cases mix an odd block size
    // (333) with 44100 Hz and a large one (4096) with 96000 Hz.
    for (const auto& c : { Case { {}, "48000", "512", 24 },
                           Case { { "--layout", "1", "2" }, "44100", "333", 2 },
                           Case { { "--layout", "1", "24" }, "96000", "4096", 24 } })
    {
        const auto output = scratch.getChildFile ("out.wav");
        auto arguments = c.layout;
        // The settings must come before --render, since each step uses the settings given ahead of
        // it.
        arguments.addArray ({ "--sample-rate", c.sampleRate, "--block-size", c.blockSize, "--render", output.getFullPathName() });
        const auto run = runOnBundle (arguments);
        SCOPED_TRACE (arguments.joinIntoString (" "));
        ASSERT_EQ (run.exitCode, 0) << run.err;

        const auto render = run.step ("render");
        EXPECT_EQ (render["statistics"]["nonFinite"], juce::var (0));
        // The host's own statistics must agree with the file check below: no NaN or infinity, and
        // no sample beyond 2.0.
        EXPECT_LE ((double) render["statistics"]["peak"], 2.0);

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (output));
        ASSERT_NE (reader, nullptr);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->bitsPerSample, 32u);
        EXPECT_EQ ((int) reader->numChannels, c.outputs);
        EXPECT_DOUBLE_EQ (reader->sampleRate, juce::String (c.sampleRate).getDoubleValue());
        // The file's length must match the sample count reported by the render step.
        EXPECT_EQ (reader->lengthInSamples, (juce::int64) render["samples"]);
        EXPECT_GT (reader->lengthInSamples, (juce::int64) reader->sampleRate); // a few seconds

        juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
        // Reads the whole file into one buffer; the two trailing true flags fill both of the first
        // two channels as stored.
        reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);

        // Every sample of every channel is checked, and ASSERT stops at the first bad one so a
        // broken render does not flood the log.
        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            for (int i = 0; i < samples.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (samples.getSample (channel, i)) && std::abs (samples.getSample (channel, i)) <= 2.0f)
                    << "channel " << channel << ", sample " << i;
    }
}

TEST_F (KlvHost, feedsAnInputFileBlockByBlockInOrder)
{
    // With the plug-in bypassed the output must be the input, sample for sample, whatever
    // the block size: this shows the host reads, feeds and writes every block in its place.
    const auto demo = scratch.getChildFile ("demo.wav");
    // A 2-in / 2-out layout with Bypass at normalised 1 makes the plug-in a pass-through, so any
    // difference in output comes from the host's block handling.
    const auto bypass = juce::StringArray { "--layout", "2", "2", "--set-normalised", "Bypass=1" };

    auto first = bypass;
    first.addArray ({ "--render", demo.getFullPathName() });
    const auto demoRun = runOnBundle (first);
    ASSERT_EQ (demoRun.exitCode, 0) << demoRun.err;
    EXPECT_GT ((double) demoRun.step ("render")["statistics"]["peak"], 0.05); // the demo is audible
    // "demo" marks a render that had no --input file and used the host's built-in demo signal.
    EXPECT_EQ (demoRun.step ("render")["input"].toString(), "demo");

    // One session, the settings of each render given before it; sizes that vary in turn,
    // then the same sizes, longer than prepared, under automation on an audio thread.
    const std::vector<juce::StringArray> blockSettings { { "--block-size", "97" },
                                                         { "--block-size", "512", "--block-sizes", "1,7,512,100" },
                                                         { "--block-size", "64", "--automate", "7:5" } };
    auto second = bypass;
    // Every render in this one session reads the demo file written by the first run.
    second.addArray ({ "--input", demo.getFullPathName() });

    for (size_t i = 0; i < blockSettings.size(); ++i)
    {
        // Each render gets its block settings followed by its own output file, copy0.wav to
        // copy2.wav, in this order.
        second.addArray (blockSettings[i]);
        second.addArray ({ "--render", scratch.getChildFile ("copy" + juce::String ((int) i) + ".wav").getFullPathName() });
    }

    const auto copyRun = runOnBundle (second);
    ASSERT_EQ (copyRun.exitCode, 0) << copyRun.err;
    const auto copies = copyRun.steps ("render");
    // One render step per block setting, reported in the order they were given.
    ASSERT_EQ ((size_t) copies.size(), blockSettings.size());

    juce::MemoryBlock demoBytes;
    ASSERT_TRUE (demo.loadFileAsData (demoBytes));

    for (size_t i = 0; i < blockSettings.size(); ++i)
    {
        const auto& copy = copies[(int) i];
        SCOPED_TRACE (blockSettings[i].joinIntoString (" "));
        // Element 1 of each setting is the value after "--block-size": 97, 512 or 64.
        EXPECT_EQ (copy["blockSize"].toString(), blockSettings[i][1]);

        juce::MemoryBlock copyBytes;
        ASSERT_TRUE (juce::File (copy["file"].toString()).loadFileAsData (copyBytes));
        // The comparison is byte for byte, header included, so the copy must match the demo in
        // format as well as in samples.
        EXPECT_TRUE (demoBytes == copyBytes);

        // The statistics follow steps across block boundaries: both runs measure the same.
        EXPECT_EQ (juce::JSON::toString (demoRun.step ("render")["statistics"]), juce::JSON::toString (copy["statistics"]));
    }

    // JSON::toString with allOnOneLine set prints the array as "[1, 7, 512, 100]", the sequence
    // given to --block-sizes for the second render.
    EXPECT_EQ (juce::JSON::toString (copies[1]["blockSizes"], true), "[1, 7, 512, 100]");
}

TEST_F (KlvHost, restoresASavedStateInAFreshInstance)
{
    const auto state = scratch.getChildFile ("state.bin");
    // Sets one parameter away from its default, so a successful restore shows up as a changed
    // text.
    const auto save = runOnBundle ({ "--set", "Output Channel Config=Stereo", "--save-state", state.getFullPathName() });
    ASSERT_EQ (save.exitCode, 0) << save.err;
    EXPECT_GT ((int) save.step ("save-state")["bytes"], 0);

    const auto fresh = runOnBundle ({ "--info" });
    // A process started afterwards still shows the default, so the saved value can only come back
    // through --load-state.
    EXPECT_EQ (parameterNamed (fresh.step ("info"), "Output Channel Config")["text"].toString(), "Binaural(QSB)");

    const auto load = runOnBundle ({ "--load-state", state.getFullPathName(), "--info" });
    ASSERT_EQ (load.exitCode, 0) << load.err;
    EXPECT_EQ (load.step ("load-state")["parametersChanged"], juce::var (true));
    EXPECT_EQ (parameterNamed (load.step ("info"), "Output Channel Config")["text"].toString(), "Stereo");
}

TEST_F (KlvHost, reportsBadInputAsOneErrorLineAndAFailingExit)
{
    const auto junkBundle = scratch.getChildFile ("Junk.vst3");
    // create() also makes the Contents/x86_64-linux folders. The file is then overwritten with
    // text, so the bundle looks right on disk but holds no loadable library.
    ASSERT_TRUE (junkBundle.getChildFile ("Contents/x86_64-linux/Junk.so").create());
    ASSERT_TRUE (junkBundle.getChildFile ("Contents/x86_64-linux/Junk.so").replaceWithText ("not a library"));
    const auto missing = scratch.getChildFile ("missing").getFullPathName();
    const auto out = scratch.getChildFile ("out.wav").getFullPathName();
    const auto klv = klvtest::klvBundle().getFullPathName();

    struct Case { juce::StringArray arguments; const char* message; };

    // Each case pairs arguments with a fragment of the expected message. Where a plug-in is needed
    // the case names the bundle path itself, and the first case gives no arguments at all.
    for (const auto& c : { Case { {}, "no plug-in bundle given" },
                           Case { { missing + ".vst3", "--info" }, "no such plug-in bundle" },
                           Case { { junkBundle.getFullPathName(), "--info" }, "no VST3 plug-in found" },
                           Case { { klv, "--set", "No Such Parameter=1" }, "unknown parameter" },
                           Case { { klv, "--set", "Output Channel Config" }, "parameter=value" },
                           Case { { klv, "--set-normalised", "Output Channel Config=2" }, "0..1" },
                           Case { { klv, "--set-normalised", "Output Channel Config=half" }, "malformed" },
                           Case { { klv, "--block-size", "12x", "--info" }, "malformed block size" },
                           Case { { klv, "--block-sizes", "64,x", "--info" }, "malformed block size" },
                           Case { { klv, "--block-sizes", "64,0", "--info" }, "block size must be" },
                           Case { { klv, "--info", "--sample-rate", "44100" }, "after the last step" },
                           Case { { klv, "--sample-rate", "0", "--info" }, "sample rate" },
                           Case { { klv, "--change-at", "soon", "X=1" }, "malformed change time" },
                           Case { { klv, "--change-at", "10", "X" }, "parameter=value" },
                           Case { { klv, "--change-at", "10", "No Such Parameter=1", "--render", out }, "unknown parameter" },
                           Case { { klv, "--automate", "7", "--change-at", "10", "X=1", "--render", out }, "cannot be combined" },
                           Case { { klv, "--automate", "7:0", "--render", out }, "switch rate" },
                           Case { { klv, "--layout", "24" }, "needs a value" },
                           Case { { klv, "--layout", "24", "65" }, "unsupported layout" },
                           Case { { klv, "--input", missing + ".wav", "--render", out }, "no such input file" },
                           Case { { klv, "--load-state", missing }, "no such state file" },
                           Case { { klv, "--frobnicate" }, "unknown option" } })
    {
        const auto run = runHost (c.arguments);
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        EXPECT_EQ (run.exitCode, 1); // not 0, and not 128 + a signal
        // A failure must not print partial results on stdout before the error.
        EXPECT_TRUE (run.out.isEmpty()) << run.out;

        // trimEnd drops the final newline, so exactly one error line must be left.
        const auto lines = juce::StringArray::fromLines (run.err.trimEnd());
        ASSERT_EQ (lines.size(), 1) << run.err;
        EXPECT_TRUE (lines[0].startsWith ("klvhost: ")) << lines[0];
        EXPECT_TRUE (lines[0].contains (c.message)) << lines[0];
    }
}

TEST_F (KlvHost, exposesTheTwentyFourParametersAsTheHostSeesThem)
{
    struct Row { const char* name; bool automatable; const char* defaultText; double defaultValue; };
    // One row per plug-in parameter in the host's order. Each default is normalised: Master Gain
    // spans -20 to 12 dB, so 0 dB sits at (0 + 20) / 32 = 0.625.
    const Row rows[] = {
        { "Density", true, "0.0", 1.0 },
        { "Master Gain", true, "0.0dB", 0.625 },
        { "Transcoding Ambisonic Order", true, "7", 1.0 },
        { "X", true, "0.00", 0.5 }, { "Y", true, "0.00", 0.5 }, { "Z", true, "0.00", 0.5 },
        { "Yaw", true, "0", 0.5 }, { "Pitch", true, "0", 0.5 }, { "Roll", true, "0", 0.5 },
        { "Width", true, "1.0", 1.0 / 3.0 }, { "Height", true, "1.0", 1.0 / 3.0 }, { "Depth", true, "1.0", 1.0 / 3.0 },
        { "Width Height Link", true, "Off", 0.0 }, { "Height Depth Link", true, "Off", 0.0 }, { "Depth Width Link", true, "Off", 0.0 },
        { "Gain Attenuation Start", false, "1.00", 1.0 / 5.196152 },
        { "Gain Attenuation End", false, "5.72", 5.7157674 / 20.0 },
        { "Gain Attenuation Curve", false, "Cosine", 0.0 },
        { "EQ Attenuation Start", false, "1.00", 1.0 / 5.196152 },
        { "EQ Attenuation End", false, "5.72", 5.7157674 / 20.0 },
        { "EQ Attenuation Curve", false, "Cosine", 0.0 },
        { "Distance Attenuation Link", true, "Off", 0.0 },
        { "Input Channel Config", false, "Mono", 0.0 },
        { "Output Channel Config", false, "Binaural(QSB)", 2.0 / 41.0 },
    };

    const auto run = runOnBundle ({ "--info" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto* parameters = run.step ("info")["parameters"].getArray();
    ASSERT_NE (parameters, nullptr);
    ASSERT_EQ (parameters->size(), 25);   // the VST3 client adds its bypass after ours
    EXPECT_EQ ((*parameters)[24]["name"].toString(), "Bypass");

    // Only the first 24 entries are the plug-in's own; entry 24, the bypass, was checked above.
    for (int i = 0; i < 24; ++i)
    {
        const auto& parameter = parameters->getReference (i);
        SCOPED_TRACE (rows[i].name);
        EXPECT_EQ (parameter["name"].toString(), rows[i].name);
        EXPECT_EQ ((bool) parameter["automatable"], rows[i].automatable);
        EXPECT_EQ (parameter["text"].toString(), rows[i].defaultText);
        EXPECT_NEAR ((double) parameter["default"], rows[i].defaultValue, 1e-6);
    }
}

TEST_F (KlvHost, showsTheExtremesAndReadsBackWhatItShows)
{
    struct Extreme { const char* name; const char* normalised; const char* text; };
    // The extremes tie normalised 0 and 1 to the ends of each range, for example Yaw 0 gives
    // "-180" and 1 gives "180".
    const Extreme extremes[] = {
        { "Master Gain", "0", "-20.0dB" }, { "Master Gain", "1", "12.0dB" },
        { "Yaw", "0", "-180" }, { "Yaw", "1", "180" }, { "Gain Attenuation Curve", "1", "Off" },
    };

    for (const auto& e : extremes)
    {
        const auto run = runOnBundle ({ "--set-normalised", juce::String (e.name) + "=" + e.normalised, "--info" });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (parameterNamed (run.step ("info"), e.name)["text"].toString(), e.text) << e.name << " at " << e.normalised;
    }

    // Every parameter: value -> text -> value, through the host.
    const auto names = pluginParameterNames();

    // Stepped parameters, whose normalised values the host may snap, so only their texts are
    // compared below.
    const juce::StringArray discrete { "Transcoding Ambisonic Order", "Width Height Link", "Height Depth Link",
                                       "Depth Width Link", "Gain Attenuation Curve", "EQ Attenuation Curve",
                                       "Distance Attenuation Link", "Input Channel Config", "Output Channel Config" };

    juce::StringArray setValues;
    for (const auto& name : names)
        setValues.add ("--set-normalised"), setValues.add (name + "=0.3");

    setValues.add ("--info");
    // One process sets every parameter to 0.3 and reports the resulting texts.
    const auto shown = runOnBundle (setValues).step ("info");

    juce::StringArray typeBack;
    for (const auto& name : names)
        typeBack.add ("--set"), typeBack.add (name + "=" + parameterNamed (shown, name)["text"].toString());

    typeBack.add ("--info");
    const auto readBack = runOnBundle (typeBack).step ("info");

    for (const auto& name : names)
    {
        const auto before = parameterNamed (shown, name);
        const auto after = parameterNamed (readBack, name);
        EXPECT_EQ (after["text"].toString(), before["text"].toString()) << name;

        // A host keeps the value it set on a stepped parameter: only continuous ones compare.
        if (! discrete.contains (name))
            EXPECT_NEAR ((double) after["value"], (double) before["value"], 0.002) << name;
    }

    // Rotations take typed degrees, as they show them.
    const auto degrees = runOnBundle ({ "--set", "Yaw=90", "--info" }).step ("info");
    EXPECT_EQ (parameterNamed (degrees, "Yaw")["text"].toString(), "90");
    // Yaw spans -180 to 180 degrees, so typing 90 gives (90 + 180) / 360 = 0.75.
    EXPECT_NEAR ((double) parameterNamed (degrees, "Yaw")["value"], 0.75, 1e-6);
}

TEST_F (KlvHost, stateKeepsEveryParameterChecksTheVersionAndIgnoresDamage)
{
    const auto names = pluginParameterNames();

    const auto state = scratch.getChildFile ("state.bin");
    juce::StringArray save;
    for (const auto& name : names)
        save.add ("--set-normalised"), save.add (name + "=0.3");

    // The info step records the values that were saved, for comparison after each restore.
    save.addArray (juce::StringArray { "--info", "--save-state", state.getFullPathName() });
    const auto saved = runOnBundle (save);
    ASSERT_EQ (saved.exitCode, 0) << saved.err;

    juce::MemoryBlock bytes;
    ASSERT_TRUE (state.loadFileAsData (bytes));

    // Writes a damaged or altered copy of the state next to the original and returns its path for
    // --load-state.
    const auto writeVariant = [&] (const juce::String& name, const juce::MemoryBlock& content)
    {
        const auto file = scratch.getChildFile (name);
        file.replaceWithData (content.getData(), content.getSize());
        return file.getFullPathName();
    };

    // The same state as written by an earlier version of the plug-in: the host keeps the
    // plug-in's block base64-encoded inside its own XML.
    const auto older = [&bytes]
    {
        // The outer block is the host's XML; the plug-in's own state sits as base64 text in its
        // IComponent child.
        auto outer = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        auto* component = outer != nullptr ? outer->getChildByName ("IComponent") : nullptr;
        juce::MemoryBlock inner;

        // If the structure or the version attribute is not found, an empty block is returned and
        // the ASSERT_FALSE below stops the test.
        if (component == nullptr || ! inner.fromBase64Encoding (component->getAllSubText().trim()))
            return juce::MemoryBlock();

        const std::string version ("Tessaline_KLV_Version=\"1.2.1\"");
        auto* begin = static_cast<char*> (inner.getData());
        auto* found = std::search (begin, begin + inner.getSize(), version.begin(), version.end());

        if (found == begin + inner.getSize())
            return juce::MemoryBlock();

        // size() - 1 is the closing quote, so size() - 2 is the last digit of the version, which
        // becomes '0' so the state reads as written by an earlier release.
        found[version.size() - 2] = '0';
        component->deleteAllTextElements();
        // The edited inner block is re-encoded and written back before the outer XML is turned
        // into binary again.
        component->addTextElement (inner.toBase64Encoding());

        juce::MemoryBlock patched;
        juce::AudioProcessor::copyXmlToBinary (*outer, patched);
        return patched;
    }();
    ASSERT_FALSE (older.isEmpty());

    // A state cut to half its length, and random bytes of the same length as the real state.
    juce::MemoryBlock truncated (bytes.getData(), bytes.getSize() / 2), random (bytes.getSize());
    // A fixed seed makes the random state the same on every run.
    juce::Random generator (5);
    generator.fillBitsRandomly (random.getData(), random.getSize());

    struct Case { juce::String file; bool restores; bool versionMessage; };
    // The original and the older-version state must both restore every parameter, and only the
    // older one may print the version message. Truncated and random data must leave the defaults
    // and still exit 0.
    for (const auto& c : { Case { state.getFullPathName(), true, false },
                           Case { writeVariant ("older.bin", older), true, true },
                           Case { writeVariant ("truncated.bin", truncated), false, false },
                           Case { writeVariant ("random.bin", random), false, false } })
    {
        SCOPED_TRACE (c.file);
        const auto load = runOnBundle ({ "--load-state", c.file, "--info" });
        ASSERT_EQ (load.exitCode, 0) << load.err;
        EXPECT_EQ (load.err.contains ("Plugin versions are diffrent between program and stored setting."), c.versionMessage) << load.err;

        for (const auto& name : names)
        {
            // Where the state is rejected, the expected values are the defaults of a newly started
            // process.
            const auto expected = c.restores ? parameterNamed (saved.step ("info"), name) : parameterNamed (runOnBundle ({ "--info" }).step ("info"), name);
            EXPECT_EQ (parameterNamed (load.step ("info"), name)["text"].toString(), expected["text"].toString()) << name;
        }
    }
}

TEST_F (KlvHost, everyValueIsRestoredWhenTheRestoreReturns)
{
    // Hosts read the values back right after a restore (preset recall, undo, loading a
    // project), on their own thread: each round moves every value first.
    constexpr int rounds = 20;
    const auto names = pluginParameterNames();
    const auto state = scratch.getChildFile ("state.bin");
    juce::Random random (99);

    // Appends a random normalised value for every parameter; random is shared, so each call draws
    // new values.
    const auto setAtRandom = [&] (juce::StringArray& arguments)
    {
        for (const auto& name : names)
            arguments.addArray ({ "--set-normalised", name + "=" + juce::String (random.nextFloat()) });
    };

    juce::StringArray save;
    setAtRandom (save);
    save.addArray ({ "--save-state", state.getFullPathName(), "--info" });
    const auto saved = runOnBundle (save);
    ASSERT_EQ (saved.exitCode, 0) << saved.err;

    juce::StringArray session;
    // Each round moves every value, restores the state and reads it back at once, so a restore
    // whose values arrive late would show stale texts.
    for (int round = 0; round < rounds; ++round)
    {
        setAtRandom (session);
        session.addArray ({ "--load-state", state.getFullPathName(), "--info" });
    }

    const auto restored = runOnBundle (session);
    ASSERT_EQ (restored.exitCode, 0) << restored.err;
    const auto infos = restored.steps ("info");
    // One info step per round shows the session ran every restore and read-back.
    ASSERT_EQ (infos.size(), rounds);

    for (int round = 0; round < rounds; ++round)
        for (const auto& name : names)
            EXPECT_EQ (parameterNamed (infos[round], name)["text"].toString(), parameterNamed (saved.step ("info"), name)["text"].toString())
                << name << " in round " << round;
}

TEST_F (KlvHost, randomParameterCombinationsNeverRenderANonFiniteSample)
{
    const auto parameters = runOnBundle ({ "--info" }).step ("info")["parameters"];
    juce::Random random (17);

    for (int trial = 0; trial < 6; ++trial)
    {
        // Each trial renders all 24 channels in and out with fresh random values for every plug-in
        // parameter.
        juce::StringArray arguments { "--layout", "24", "24" };

        for (const auto& parameter : *parameters.getArray())
            if (parameter["name"] != juce::var ("Bypass"))
                arguments.addArray (juce::StringArray { "--set-normalised", parameter["name"].toString() + "=" + juce::String (random.nextFloat()) });

        // nextInt(1024) returns 0..1023, so the block size ranges from 1 to 1024.
        arguments.addArray (juce::StringArray { "--block-size", juce::String (1 + random.nextInt (1024)),
                                                "--render", scratch.getChildFile ("random.wav").getFullPathName() });
        const auto run = runOnBundle (arguments);
        SCOPED_TRACE (arguments.joinIntoString (" "));
        ASSERT_EQ (run.exitCode, 0) << run.err;

        const auto statistics = run.step ("render")["statistics"];
        // Only the host's statistics are checked here; the rendered file is not read back.
        EXPECT_EQ ((int) statistics["nonFinite"], 0);
        EXPECT_LE ((double) statistics["peak"], 2.0);
    }
}

TEST_F (KlvHost, stormsOfParameterChangesFromTheHostsThreadLeaveThePlugInStanding)
{
    // The host's thread is not the plug-in's message thread: each change there must leave
    // the scene's update to the message thread, which runs its own at the same time.
    constexpr int runs = 8, stepsPerRun = 3000;
    // step % 3 cycles through the three names, so each receives 1000 of a run's 3000 changes.
    const juce::String names[] { "X", "Gain Attenuation End", "EQ Attenuation End" };
    juce::Random random (2024);

    for (int round = 0; round < runs; ++round)
    {
        // Fixes a 24-in / 2-out layout and the matching input configuration before the storm of
        // changes starts.
        juce::StringArray arguments { "--layout", "24", "2", "--set", "Input Channel Config=22.2ch" };

        for (int step = 0; step < stepsPerRun; ++step)
            arguments.addArray ({ "--set-normalised", names[step % 3] + "=" + juce::String (random.nextFloat()) });

        const auto run = runOnBundle (arguments);
        ASSERT_EQ (run.exitCode, 0) << "round " << round << ": " << run.err;
        // Each change must be acknowledged as its own step, so the run reached its end without
        // dropping or merging any.
        EXPECT_EQ (run.steps ("set-normalised").size(), stepsPerRun);
    }
}
