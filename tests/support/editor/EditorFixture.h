/*
 * Gives each test a BareProcessor, its parameter manager and a uniquely named folder under the
 * system temp directory. The constructor creates the folder and points TMPDIR at it, and the
 * destructor restores the earlier TMPDIR (or unsets it) and deletes the folder. open builds
 * editors on that processor, and bundleFiles lists the bundle files found in the folder.
 */
#pragma once

#include "core/ApvtsManager.h"
#include "core/PluginProcessor.h"
#include "editor/shell/KelvaneAudioProcessorEditor.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace klvtest
{

/** A processor, and editors opened on it in the real script engine, with a temporary folder
    of the test's own, where every editor leaves its bundle file. */
class EditorFixture : public ::testing::Test
{
public:
    /** Runs script in an open editor's engine and returns its value. */
    static juce::var eval (tessaline::KelvaneAudioProcessorEditor& editor, const juce::String& code)
    {
        return editor.root.engine.invoke ("eval", { code });
    }

protected:
    EditorFixture()
    {
        temporaryFolder.createDirectory();
        // Points TMPDIR at the new folder so that temporary files written from here on land where
        // bundleFiles looks.
        useTemporaryFolder (temporaryFolder);
    }

    ~EditorFixture() override
    {
        if (previousTemporaryFolder != nullptr)
            setenv ("TMPDIR", previousTemporaryFolder->c_str(), 1);
        else
            unsetenv ("TMPDIR");

        // Removes the folder with every file the editors left in it.
        temporaryFolder.deleteRecursively();
    }

    static void useTemporaryFolder (const juce::File& folder)   { setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1); }

    std::unique_ptr<tessaline::KelvaneAudioProcessorEditor> open (std::string_view bundle = tessaline::KelvaneAudioProcessorEditor::embeddedBundle())
    {
        return std::make_unique<tessaline::KelvaneAudioProcessorEditor> (processor, processor.getApvtsManager(), bundle);
    }

    juce::Array<juce::File> bundleFiles() const
    {
        // Searches only the folder's direct children for names matching the pattern, not
        // subfolders.
        return temporaryFolder.findChildFiles (juce::File::findFiles, false, "temp_*.com.Tessaline.KelvanePlugin.main.js");
    }

    klvtest::BareProcessor processor;
    tessaline::ApvtsManager& manager = processor.getApvtsManager();
    juce::File temporaryFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                     .getChildFile ("klv-editor-test-" + juce::Uuid().toString());

private:
    // Read when the fixture is built, before the constructor body overwrites TMPDIR, so that the
    // destructor can restore it; null means TMPDIR was unset.
    std::unique_ptr<std::string> previousTemporaryFolder = std::getenv ("TMPDIR") != nullptr
                                                               ? std::make_unique<std::string> (std::getenv ("TMPDIR"))
                                                               : nullptr;
};

} // namespace klvtest
