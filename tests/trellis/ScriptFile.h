#pragma once

#include "trellis/EcmascriptEngine.h"

namespace klvtest
{

/** Evaluates script text in an engine through a file of the given name, as the
    editor evaluates its bundle; each instance has a temporary folder of its own
    because the tests run in parallel. */
class ScriptFile
{
public:
    ScriptFile()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("klv-script-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScriptFile() { folder.deleteRecursively(); }

    juce::var run (trellis::EcmascriptEngine& engine, const juce::String& code, const juce::String& fileName = "test.js")
    {
        return engine.evaluate (write (code, fileName));
    }

    juce::File write (const juce::String& code, const juce::String& fileName = "test.js")
    {
        const auto file = folder.getChildFile (fileName);
        file.replaceWithText (code);
        return file;
    }

private:
    juce::File folder;
};

} // namespace klvtest
