#pragma once

#include "support/host/GuiProcess.h"
#include "support/editor/WaitUntil.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

/** Keeps a picture for people to look at after the run, where the window tests keep theirs. */
inline void saveArtefact (const juce::Image& image, const juce::String& name)
{
    const auto file = guiArtefact (name);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

} // namespace klvtest
