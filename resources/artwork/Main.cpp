// Draws the editor's embedded pictures and the contact sheets to look at them.
//
//   klv_artwork pictures <style sheet> <font> <output folder> <contact sheet> <name>...
//       every picture but the skins, as <output folder>/<name>.png; the names asked for
//       must be exactly the ones drawn, so the build and the drawings cannot drift apart
//   klv_artwork skins <style sheet> <font> <output folder> <contact sheet>
//       the four skins, and a contact sheet of them at window size

#include "ContactSheet.h"
#include "PictureCatalogue.h"
#include "SkinPicture.h"

#include <juce_events/juce_events.h>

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

void writeSkins (const DrawingKit& kit, const juce::File& folder, const juce::File& contactSheet)
{
    struct Skin
    {
        const char* name;
        Appearance appearance;
        WindowSize size;
    };

    const Skin skins[] { { "SkinLight", Appearance::light, WindowSize::basic },
                         { "SkinDark", Appearance::dark, WindowSize::basic },
                         { "SkinLightAdvanced", Appearance::light, WindowSize::advanced },
                         { "SkinDarkAdvanced", Appearance::dark, WindowSize::advanced } };

    // The sheet shows each skin as the background view does: stretched to the window.
    constexpr int gap = 16;
    const auto basic = windowBounds (WindowSize::basic), advanced = windowBounds (WindowSize::advanced);
    juce::Image sheet (juce::Image::RGB, gap * 3 + advanced.getWidth() * 2, gap * 3 + basic.getHeight() + advanced.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff808489));

    for (size_t i = 0; i < std::size (skins); ++i)
    {
        const auto& skin = skins[i];
        const auto picture = drawSkin (kit, skin.appearance, skin.size);
        writePng (picture, folder.getChildFile (juce::String (skin.name) + ".png"));

        const auto window = windowBounds (skin.size);
        const auto y = skin.size == WindowSize::basic ? gap : gap * 2 + basic.getHeight();
        const auto x = gap + (int) (i % 2) * (advanced.getWidth() + gap);
        g.drawImage (picture, window.withPosition (x, y).toFloat(), juce::RectanglePlacement::stretchToFit);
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

    if (arguments.size() < 5 || (mode != "pictures" && mode != "skins"))
    {
        std::cerr << "usage: klv_artwork pictures|skins <style sheet> <font> <output folder> <contact sheet> [<name>...]\n";
        return 1;
    }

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
            writeSkins (kit, folder, contactSheet);
    }
    catch (const std::exception& error)
    {
        std::cerr << "klv_artwork: " << error.what() << "\n";
        return 1;
    }

    return 0;
}
