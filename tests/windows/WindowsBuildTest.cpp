#include "support/host/HostProcess.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <utility>

// The Windows deliverables, cross-built into KLV_WINDOWS_BUILD_DIR, checked under Wine
// against the Linux ones of this build: the same code on the same inputs. Wine runs in a
// prefix of its own inside the Windows build, on the X display the tests run on.

namespace
{
    const juce::String wine = "/usr/lib/wine/wine64";
    const juce::String objdump = "x86_64-w64-mingw32-objdump";

    juce::File windowsBuild()
    {
        const auto* folder = std::getenv ("KLV_WINDOWS_BUILD_DIR");
        return folder != nullptr ? juce::File (folder) : juce::File();
    }

    juce::File windowsRelease()     { return windowsBuild().getChildFile ("KLV_artefacts/Release"); }
    juce::File windowsBundle()      { return windowsRelease().getChildFile ("VST3/KLV.vst3"); }
    juce::File windowsVst3Module()  { return windowsBundle().getChildFile ("Contents/x86_64-win/KLV.vst3"); }
    juce::File windowsUnity()       { return windowsRelease().getChildFile ("Unity/KLV.dll"); }
    juce::File windowsHost()        { return windowsBuild().getChildFile ("tools/klvhost_artefacts/Release/klvhost.exe"); }
    juce::File checkFolder()        { return windowsBuild().getChildFile ("check"); }

    klvtest::HostRun runWindowsHost (const juce::StringArray& arguments)
    {
        juce::StringArray command { wine, windowsHost().getFullPathName(), windowsBundle().getFullPathName() };
        command.addArray (arguments);
        return klvtest::runCommand (command);
    }

    class WineEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            ASSERT_TRUE (windowsHost().existsAsFile()) << "no Windows build in KLV_WINDOWS_BUILD_DIR (tools/run-windows-tests.sh makes one)";
            ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "Wine needs an X display for the framework's message windows";
            ASSERT_TRUE (checkFolder().createDirectory());
            setenv ("WINEPREFIX", windowsBuild().getChildFile ("wine-prefix").getFullPathName().toRawUTF8(), 1);
            setenv ("WINEDEBUG", "-all", 1);

            // Makes Wine's prefix, with its system libraries, on the first run.
            ASSERT_EQ (klvtest::runCommand ({ wine, "wineboot", "-i" }).exitCode, 0);
        }
    };

    const auto* const wineEnvironment = ::testing::AddGlobalTestEnvironment (new WineEnvironment());

    juce::String describe (const klvtest::HostRun& run)
    {
        return "exit " + juce::String (run.exitCode) + ": " + run.err;
    }

    //==============================================================================
    struct RenderCase
    {
        const char* name;
        juce::StringArray arguments;
    };

    // The plug-in's defaults render the embedded demo from mono to binaural. The demo has
    // a line per input channel; seventh-order streams travel on 24 channels, the widest
    // bus the framework's host renders with.
    const RenderCase renderCases[] {
        { "demo",       { "--layout", "1", "2" } },
        { "binaural",   { "--layout", "12", "2", "--set", "Input Channel Config=7.1.4ch", "--set", "Output Channel Config=Binaural(QSB)",
                          "--set", "Master Gain=-12.0dB" } },
        { "transcoded", { "--layout", "2", "6", "--set", "Input Channel Config=Stereo", "--set", "Output Channel Config=5.1ch",
                          "--set", "Transcoding Ambisonic Order=3", "--block-sizes", "1,7,4096" } },
        { "7th-order",  { "--layout", "24", "24", "--set", "Input Channel Config=7th Order Ambisonic", "--set", "Output Channel Config=22.2ch" } },
    };

    constexpr double largestDifferenceDb = -90.0;

    /** The largest sample difference, in dB below the reference's peak. */
    double differenceDb (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other)
    {
        float largest = 0.0f;

        for (int channel = 0; channel < reference.getNumChannels(); ++channel)
            for (int i = 0; i < reference.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (reference.getSample (channel, i) - other.getSample (channel, i)));

        const auto peak = reference.getMagnitude (0, reference.getNumSamples());
        return largest == 0.0f ? -std::numeric_limits<double>::infinity() : 20.0 * std::log10 (largest / peak);
    }

    //==============================================================================
    /** What objdump reads from a Windows module's headers: the DLLs it imports and the names it exports. */
    struct ModuleTables
    {
        juce::StringArray imports, exports;
    };

    ModuleTables readTables (const juce::File& module)
    {
        const auto run = klvtest::runCommand ({ objdump, "-p", module.getFullPathName() });
        ModuleTables tables;
        auto inExports = false;

        for (const auto& line : juce::StringArray::fromLines (run.out))
        {
            if (line.trim().startsWith ("DLL Name:"))
                tables.imports.add (line.fromFirstOccurrenceOf ("DLL Name:", false, false).trim());
            else if (line.contains ("[Ordinal/Name Pointer] Table"))
                inExports = true;
            else if (inExports && line.trim().isEmpty())
                inExports = false;
            else if (inExports)
                tables.exports.add (line.fromFirstOccurrenceOf ("]", false, false).trim());
        }

        return tables;
    }

    struct ModuleCase
    {
        const char* name;
        juce::File (*module)();
        juce::StringArray exports;
    };

    const ModuleCase moduleCases[] {
        { "VST3", windowsVst3Module, { "ExitDll", "GetPluginFactory", "InitDll" } },
        { "Unity", windowsUnity, { "UnityGetAudioEffectDefinitions", "getRenderCallback", "unityInitialiseTexture", "unityKeyEvent",
                                   "unityMouseDown", "unityMouseDrag", "unityMouseUp", "unitySetScreenBounds" } },
    };

    //==============================================================================
    // The read-outs' centres in the basic window (1030 x 658): the knobs' values, the
    // position and the master gain, each written in pink at its refresh. A drag on the
    // radius read-out changes its value.
    struct ReadOut
    {
        const char* name;
        juce::Point<int> centre;
    };

    constexpr juce::Point<int> radiusReadOut { 380, 557 };
    constexpr int dragPixels = 40;

    const ReadOut readOuts[] { { "azimuth", { 138, 557 } }, { "elevation", { 258, 557 } }, { "radius", radiusReadOut },
                               { "X", { 559, 559 } }, { "Y", { 668, 559 } }, { "Z", { 779, 559 } },
                               { "master gain", { 949, 343 } } };

    /** The middle of a read-out, clear of a knob's indicator. */
    juce::Rectangle<int> middleOf (juce::Point<int> centre)  { return juce::Rectangle<int> (20, 12).withCentre (centre); }

    /** Pink, even where the text's edge blends into the dark box: well redder than green and blue. */
    bool isPink (juce::Colour pixel)
    {
        const auto red = (int) pixel.getRed();
        return red - pixel.getGreen() > 50 && red - pixel.getBlue() > 50;
    }

    /** How many pixels of the area pass the test. */
    template <typename Test>
    int countPixels (juce::Rectangle<int> area, Test&& test)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += test (x, y) ? 1 : 0;

        return count;
    }

    /** The editor of the Windows bundle in klvhost.exe under Wine, until closeFile appears. */
    class WineEditor
    {
    public:
        explicit WineEditor (const juce::File& closeFileToUse)  : closeFile (closeFileToUse)
        {
            closeFile.deleteFile();

            if (host.start ({ wine, windowsHost().getFullPathName(), windowsBundle().getFullPathName(), "--show-editor",
                              closeFile.getFullPathName() },
                            juce::ChildProcess::wantStdOut))
            {
                const auto found = klvtest::runCommand ({ "timeout", "120", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^KLV$" });
                window = juce::StringArray::fromLines (found.out.trim())[0];
            }
        }

        /** The X window titled KLV, empty when none appeared. */
        const juce::String& getWindow() const  { return window; }

        bool isRunning() const  { return host.isRunning(); }

        /** Closes the editor; what the host printed, empty when it failed. */
        juce::String close()
        {
            closeFile.create();
            const auto printed = host.readAllProcessOutput();

            if (! host.waitForProcessToFinish (60000))
                return "the host did not end";

            return host.getExitCode() == 0 ? printed : "exit " + juce::String (host.getExitCode()) + ": " + printed;
        }

    private:
        const juce::File closeFile;
        juce::ChildProcess host;
        juce::String window;
    };

    struct Shot
    {
        juce::Image picture;
        int colours = 0;
    };

    /** An X window's picture, saved as file. */
    Shot shoot (const juce::String& window, const juce::File& file)
    {
        // Bounded: import waits for ever on a window that has gone.
        klvtest::runCommand ({ "timeout", "30", "import", "-window", window, file.getFullPathName() });
        return { juce::ImageFileFormat::loadFrom (file),
                 klvtest::runCommand ({ "identify", "-format", "%k", file.getFullPathName() }).out.getIntValue() };
    }

    // The 3-D view's square in the basic window.
    constexpr int sceneSide = 342;

    /** The nameless X window of the 3-D view's size that Wine draws the view's OpenGL into. */
    juce::String findSceneWindow()
    {
        const auto size = juce::String (sceneSide) + "x" + juce::String (sceneSide) + "+";

        for (const auto& line : juce::StringArray::fromLines (klvtest::runCommand ({ "xwininfo", "-root", "-tree" }).out))
            if (line.contains ("(has no name)") && line.contains (size))
                return line.trim().upToFirstOccurrenceOf (" ", false, false);

        return {};
    }

    /** The read-outs that show no text in this picture. */
    juce::StringArray emptyReadOuts (const juce::Image& picture)
    {
        juce::StringArray empty;

        for (const auto& readOut : readOuts)
            if (countPixels (middleOf (readOut.centre), [&] (int x, int y) { return isPink (picture.getPixelAt (x, y)); }) < 10)
                empty.add (readOut.name);

        return empty;
    }
}

//==============================================================================
TEST (WindowsBuild, theModulesExportOnlyTheirEntryPointsAndImportOnlyTheSystemsLibraries)
{
    const auto system = windowsBuild().getChildFile ("wine-prefix/drive_c/windows/system32");
    ASSERT_TRUE (system.isDirectory());

    for (const auto& moduleCase : moduleCases)
    {
        SCOPED_TRACE (moduleCase.name);
        const auto tables = readTables (moduleCase.module());

        auto exports = tables.exports;
        exports.sort (false);
        EXPECT_EQ (exports, moduleCase.exports);

        // No runtime of the compiler's beside the module: what it loads, Windows has.
        EXPECT_FALSE (tables.imports.isEmpty());

        for (const auto& library : tables.imports)
            EXPECT_TRUE (system.getChildFile (library.toLowerCase()).existsAsFile()) << library << " is not a Windows system library";
    }
}

TEST (WindowsBuild, thePlugInShowsTheSameIdentityBusesAndParameters)
{
    const auto onWindows = runWindowsHost ({ "--info" });
    const auto onLinux = klvtest::runOnBundle ({ "--info" });
    ASSERT_EQ (onWindows.exitCode, 0) << describe (onWindows);
    ASSERT_EQ (onLinux.exitCode, 0) << describe (onLinux);

    auto windowsInfo = onWindows.step ("info");
    auto linuxInfo = onLinux.step ("info");
    EXPECT_EQ (windowsInfo["plugin"]["name"], juce::var ("KLV"));

    // Only where the module lies may differ.
    for (auto* info : { &windowsInfo, &linuxInfo })
        info->getProperty ("plugin", {}).getDynamicObject()->removeProperty ("file");

    EXPECT_EQ (juce::JSON::toString (windowsInfo), juce::JSON::toString (linuxInfo));
}

class WindowsRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P (WindowsRender, matchesTheLinuxRenderWithoutAHeapCallInTheBlockCallback)
{
    const auto& renderCase = GetParam();
    const auto linuxFile = checkFolder().getChildFile (juce::String (renderCase.name) + "-linux.wav");
    const auto windowsFile = checkFolder().getChildFile (juce::String (renderCase.name) + "-windows.wav");

    auto linuxArguments = renderCase.arguments;
    linuxArguments.addArray ({ "--render", linuxFile.getFullPathName() });
    auto windowsArguments = renderCase.arguments;
    windowsArguments.addArray ({ "--render", windowsFile.getFullPathName() });

    const auto onLinux = klvtest::runOnBundle (linuxArguments);
    const auto onWindows = runWindowsHost (windowsArguments);
    ASSERT_EQ (onLinux.exitCode, 0) << describe (onLinux);
    ASSERT_EQ (onWindows.exitCode, 0) << describe (onWindows);

    const auto linuxRender = onLinux.step ("render");
    const auto windowsRender = onWindows.step ("render");
    EXPECT_GT ((double) linuxRender["statistics"]["peak"], 0.01) << "the reference is silent";
    EXPECT_GT ((juce::int64) windowsRender["countedBlocks"], 100);
    EXPECT_EQ ((juce::int64) windowsRender["heapCalls"]["allocations"], 0) << "the block callback allocated";
    EXPECT_EQ ((juce::int64) windowsRender["heapCalls"]["releases"], 0) << "the block callback released memory";

    const auto reference = klvtest::readWav (linuxFile);
    const auto rendered = klvtest::readWav (windowsFile);
    ASSERT_GT (reference.getNumSamples(), 0);
    ASSERT_EQ (rendered.getNumChannels(), reference.getNumChannels());
    ASSERT_EQ (rendered.getNumSamples(), reference.getNumSamples());

    const auto difference = differenceDb (reference, rendered);
    std::cout << "[  FIGURE  ] " << renderCase.name << ": " << reference.getNumChannels() << " channels, largest difference "
              << juce::String (difference, 1) << " dB below the peak of " << juce::String (reference.getMagnitude (0, reference.getNumSamples()), 4)
              << std::endl;
    EXPECT_LE (difference, largestDifferenceDb);
}

INSTANTIATE_TEST_SUITE_P (Chains, WindowsRender, ::testing::ValuesIn (renderCases),
                          [] (const auto& test) { return juce::String (test.param.name).removeCharacters ("-").toStdString(); });

TEST (WindowsBuild, theEditorOpensInWinesWindowAndItsReadOutsFollowADrag)
{
    const auto screenshot = checkFolder().getChildFile ("editor.png");
    screenshot.deleteFile();

    WineEditor editor (checkFolder().getChildFile ("close-editor"));
    const auto& window = editor.getWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no window titled KLV appeared";

    int colours = 0;
    const auto shootEditor = [&]
    {
        auto shot = shoot (window, screenshot);
        colours = shot.colours;
        return shot.picture;
    };

    // The window may be mapped before the editor has painted, and the read-outs fill in at
    // their first refresh: wait until it shows more than a few colours, every read-out its
    // text, and two shots in a row are the same, or until the host gives up and closes it.
    juce::Image picture, previous;
    juce::StringArray empty;
    bool settled = false;

    for (int attempt = 0; attempt < 240 && editor.isRunning() && ! (colours >= 16 && empty.isEmpty() && settled); ++attempt)
    {
        if (attempt > 0)
            juce::Thread::sleep (500);

        previous = std::exchange (picture, shootEditor());
        empty = emptyReadOuts (picture);
        settled = previous.isValid() && picture.getBounds() == previous.getBounds()
                    && countPixels (picture.getBounds(), [&] (int x, int y) { return picture.getPixelAt (x, y) != previous.getPixelAt (x, y); }) == 0;
    }

    // Whether or not the first paint came after the read-outs' first refresh, a change the
    // user makes now reaches the screen only through a repaint.
    const auto opened = picture;
    const auto radiusMiddle = middleOf (radiusReadOut);
    const auto changedPixels = [&] { return countPixels (radiusMiddle, [&] (int x, int y) { return picture.getPixelAt (x, y) != opened.getPixelAt (x, y); }); };
    const auto pointerTo = [&] (int offset)
    {
        const auto p = radiusReadOut.translated (offset, 0);
        return juce::StringArray { "xdotool", "mousemove", "--window", window, juce::String (p.x), juce::String (p.y) };
    };

    // One event at a time: given all at once, Wine lost the drag.
    for (const auto& event : { pointerTo (0), juce::StringArray { "xdotool", "mousedown", "1" }, pointerTo (dragPixels / 2), pointerTo (dragPixels),
                               juce::StringArray { "xdotool", "mouseup", "1" } })
    {
        klvtest::runCommand (event);
        juce::Thread::sleep (50);
    }

    for (int attempt = 0; attempt < 240 && editor.isRunning() && changedPixels() == 0; ++attempt)
    {
        juce::Thread::sleep (250);
        picture = shootEditor();
    }

    const auto printed = editor.close();

    EXPECT_GE (colours, 16) << "the window stayed plain";
    EXPECT_TRUE (settled) << "the window kept changing";
    EXPECT_TRUE (empty.isEmpty()) << "read-outs without their text: " << empty.joinIntoString (", ");
    EXPECT_GT (changedPixels(), 0) << "the radius read-out did not follow a drag of " << dragPixels << " px";
    const auto results = juce::JSON::parse (printed);
    ASSERT_TRUE (results.isArray()) << "the host printed no results: " << printed;
    const auto& result = results[0];
    const auto size = juce::String (picture.getWidth()) + " " + juce::String (picture.getHeight());
    EXPECT_EQ (size, result["width"].toString() + " " + result["height"].toString()) << "the window does not show the editor at its size";
    std::cout << "[  FIGURE  ] editor " << size << " with " << colours << " colours, saved as " << screenshot.getFullPathName() << std::endl;
}

// Wine 8 copies each frame of a child window's OpenGL into the top-level X window through
// the child's device context, which it gives no X drawable: every copy fails, and the 3-D
// view's square in the editor's window stays black. The frames are drawn all the same, into
// an off-screen X window of Wine's own: the check looks there.
TEST (WindowsBuild, the3DViewDrawsTheRoomAndTheSourceThroughWinesOpenGL)
{
    const auto screenshot = checkFolder().getChildFile ("3d-view.png");
    screenshot.deleteFile();

    WineEditor editor (checkFolder().getChildFile ("close-3d-view"));
    ASSERT_TRUE (editor.getWindow().isNotEmpty()) << "no window titled KLV appeared";

    // The room is light grey, the source and the handle are in colour.
    juce::String sceneWindow;
    Shot shot;
    int light = 0, coloured = 0;
    const auto count = [&]
    {
        const auto area = shot.picture.getBounds();
        light = countPixels (area, [&] (int x, int y) { return shot.picture.getPixelAt (x, y).getBrightness() > 0.75f; });
        coloured = countPixels (area, [&] (int x, int y) { return shot.picture.getPixelAt (x, y).getSaturation() > 0.5f; });
    };

    // The context is made after the window appears, and its first frames may come before the
    // scene's picture or before its source: wait for both.
    for (int attempt = 0; attempt < 240 && editor.isRunning() && (shot.colours < 16 || coloured <= 20); ++attempt)
    {
        if (attempt > 0)
            juce::Thread::sleep (500);

        if (sceneWindow.isEmpty())
            sceneWindow = findSceneWindow();

        if (sceneWindow.isNotEmpty())
        {
            shot = shoot (sceneWindow, screenshot);
            count();
        }
    }

    const auto printed = editor.close();
    EXPECT_TRUE (juce::JSON::parse (printed).isArray()) << "the host printed no results: " << printed;
    ASSERT_TRUE (sceneWindow.isNotEmpty()) << "Wine made no window of the 3-D view's size for its OpenGL";
    ASSERT_TRUE (shot.picture.isValid()) << "no picture of the 3-D view";

    const auto area = shot.picture.getBounds();

    EXPECT_GE (shot.colours, 16) << "the 3-D view stayed plain";
    EXPECT_GT (light, area.getWidth() * area.getHeight() / 2) << "the room is not drawn";
    EXPECT_GT (coloured, 20) << "the source is not drawn";
    std::cout << "[  FIGURE  ] 3-D view with " << shot.colours << " colours, " << light << " light and " << coloured
              << " coloured pixels, saved as " << screenshot.getFullPathName() << std::endl;
}
