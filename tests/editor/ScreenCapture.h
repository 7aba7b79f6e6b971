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

/** Where test artefacts go: beside the test program, kept after the run. */
inline juce::File artefactFile (const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("artefacts");
    folder.createDirectory();
    return folder.getChildFile (name);
}

inline void saveArtefact (const juce::Image& image, const juce::String& name)
{
    const auto file = artefactFile (name);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

} // namespace klvtest
