// Draws the editor's embedded pictures and the contact sheets to look at them.
//
//   klv_artwork pictures <style sheet> <font> <output folder> <contact sheet> <name>...
//       every picture but the skins, as <output folder>/<name>.png; the names asked for
//       must be exactly the ones drawn, so the build and the drawings cannot drift apart
//   klv_artwork skins <style sheet> <font> <output folder> <contact sheet> <application bundle>
//       the four skins, placed on the layout of the editor's application, and a contact
//       sheet of them at window size

#include "ContactSheet.h"
#include "PictureCatalogue.h"
#include "SkinPicture.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>
#include <set>

namespace
{
using namespace artwork;

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

void writePictures (const DrawingKit& kit, const juce::File& folder, const juce::File& contactSheet, const juce::StringArray& names)
{
    const PictureCatalogue catalogue (kit);
    std::set<juce::String> asked (names.begin(), names.end()), drawn;

    for (const auto& entry : catalogue.pictures())
        drawn.insert (entry.first);

    if (asked != drawn)
    {
        juce::StringArray difference;

        for (const auto& name : asked)
            if (drawn.count (name) == 0)
                difference.add ("not drawn: " + name);

        for (const auto& name : drawn)
            if (asked.count (name) == 0)
                difference.add ("not asked for: " + name);

        throw std::runtime_error (difference.joinIntoString ("; ").toStdString());
    }

    ContactSheet sheet (kit, 200, 8);

    for (const auto& name : names)
    {
        const auto picture = catalogue.pictures().at (name)();
        writePng (picture, folder.getChildFile (name + ".png"));
        sheet.add (name, picture);
    }

    writePng (sheet.render(), contactSheet);
}

void writeSkins (const DrawingKit& kit, const juce::File& folder, const juce::File& contactSheet, const juce::File& bundle)
{
    // The sheet shows each skin as the background view does, stretched to the window:
    // light beside dark, the basic size above the advanced one.
    constexpr int gap = 16;
    const auto basic = windowBounds (WindowSize::basic), advanced = windowBounds (WindowSize::advanced);
    juce::Image sheet (juce::Image::RGB, gap * 3 + advanced.getWidth() * 2, gap * 3 + basic.getHeight() + advanced.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff808489));

    for (auto size : { WindowSize::basic, WindowSize::advanced })
    {
        const auto window = windowBounds (size);
        const ApplicationLayout layout (bundle, size == WindowSize::advanced, window);

        for (auto appearance : { Appearance::light, Appearance::dark })
        {
            const auto picture = drawSkin (kit, appearance, size, layout);
            const auto name = juce::String ("Skin") + (appearance == Appearance::light ? "Light" : "Dark") + (size == WindowSize::advanced ? "Advanced" : "");
            writePng (picture, folder.getChildFile (name + ".png"));

            const auto x = appearance == Appearance::light ? gap : gap * 2 + advanced.getWidth();
            const auto y = size == WindowSize::basic ? gap : gap * 2 + basic.getHeight();
            g.drawImage (picture, window.withPosition (x, y).toFloat(), juce::RectanglePlacement::stretchToFit);
        }
    }

    writePng (sheet, contactSheet);
}

juce::String readStyleSheet (const juce::File& file)
{
    if (! file.existsAsFile())
        throw std::runtime_error ("no style sheet at " + file.getFullPathName().toStdString());

    return file.loadFileAsString();
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto mode = arguments[0];

    if (! ((mode == "pictures" && arguments.size() >= 5) || (mode == "skins" && arguments.size() == 6)))
    {
        std::cerr << "usage: klv_artwork pictures <style sheet> <font> <output folder> <contact sheet> <name>...\n"
                     "       klv_artwork skins <style sheet> <font> <output folder> <contact sheet> <application bundle>\n";
        return 1;
    }

    // Everything is drawn off screen. The framework reaches for a display as soon as a
    // view is shown, and a server that happens to run (or stop) meanwhile must not
    // decide the build: a display name that cannot be parsed keeps it from connecting.
    setenv ("DISPLAY", ":none", 1);

    try
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        const StyleSheet style (readStyleSheet (juce::File (arguments[1])));
        const DrawingKit kit (style, juce::File (arguments[2]));
        const juce::File folder (arguments[3]), contactSheet (arguments[4]);
        folder.createDirectory();
        contactSheet.getParentDirectory().createDirectory();

        if (mode == "pictures")
            writePictures (kit, folder, contactSheet, juce::StringArray (arguments.begin() + 5, arguments.size() - 5));
        else
            writeSkins (kit, folder, contactSheet, juce::File (arguments[5]));
    }
    catch (const std::exception& error)
    {
        std::cerr << "klv_artwork: " << error.what() << "\n";
        return 1;
    }

    return 0;
}
