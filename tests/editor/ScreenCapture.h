#pragma once

#include "WaitUntil.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace klvtest
{

/** What the X server shows in an area of the screen, GL content included. */
inline juce::Image captureScreen (juce::Rectangle<int> area)
{
    const auto file = juce::File::createTempFile (".png");
    juce::ChildProcess import;
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                        + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY());

    if (! import.start (juce::StringArray { "import", "-window", "root", "-crop", geometry, "+repage", file.getFullPathName() })
        || ! import.waitForProcessToFinish (30000))
        return {};

    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

/** Keeps a picture for people to look at after the run, where the window tests keep theirs:
    gui-artefacts/<test suite>.<test name>/ in the build folder. */
inline void saveArtefact (const juce::Image& image, const juce::String& name)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto file = juce::File (KLV_GUI_ARTEFACTS_DIR).getChildFile (juce::String (test->test_suite_name()) + "." + test->name())
                                                         .getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

} // namespace klvtest
