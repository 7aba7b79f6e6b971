// The 3-D view in the editor's window, through the built bundle: klvgui opens the editor as
// a host does, presses and drags with real X input and takes screenshots from the screen.

#include "EditorData.h"
#include "GuiProcess.h"
#include "ScenePixels.h"
#include "ScriptedEditor.h"
#include "editor/AtlasCells.h"

#include <gtest/gtest.h>

namespace
{
using namespace klvtest;
using namespace tessaline;

/** Where the application lays out the 3-D view and the logo that toggles the about panel,
    in the window at its basic size. */
struct Layout
{
    juce::Rectangle<int> view;
    juce::Point<int> logo;

    static const Layout& basic()
    {
        static const Layout layout = []
        {
            ScriptedEditor editor;
            editor.open (1030, 658);
            auto* view = editor.findOne ("RightPanAreaView");
            return Layout { editor.root->getLocalArea (view, view->getLocalBounds()),
                            editor.boxOf (*editor.findRef ("logoArea")).getCentre().toInt() };
        }();

        return layout;
    }
};

/** Where a scene point (x right, y front, z up) is drawn in the window. */
juce::Point<int> pixelOf (const juce::Vector3D<double>& scenePoint)
{
    const auto view = Layout::basic().view;
    const auto inView = windowPositionOf (SceneProjection::toView (scenePoint), (float) view.getWidth(), (float) view.getHeight());
    return view.getPosition() + inView.toInt();
}

juce::String at (juce::Point<int> p)  { return juce::String (p.x) + "," + juce::String (p.y); }

void expectSucceeded (const HostRun& run)
{
    ASSERT_EQ (run.exitCode, 0) << run.err;
    ASSERT_TRUE (run.results.isArray()) << run.out;
}

/** The colour in the middle of an atlas cell. */
juce::Colour cellCentre (const char* atlasData, int atlasSize, AtlasCell cell)
{
    const auto atlas = juce::ImageCache::getFromMemory (atlasData, atlasSize);
    return atlas.getPixelAt (64 * cell.column + 32, 448 - 64 * cell.row + 32);
}

bool closeTo (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** A drag with real input that waits after the press, so that the press's pick is resolved
    by a frame before the pointer moves, and then moves in steps. */
juce::StringArray dragSteps (juce::Point<int> from, juce::Point<int> to)
{
    juce::StringArray steps { "--mouse-down", at (from), "--wait", "300" };

    for (int i = 1; i <= 5; ++i)
        steps.addArray ({ "--mouse-move", at (from + (to - from) * i / 5), "--wait", "30" });

    steps.addArray ({ "--mouse-up", at (to), "--wait", "100" });
    return steps;
}

double normalised (const HostRun& run, const juce::String& parameter)
{
    for (const auto& result : run.steps ("get"))
        if (result["name"].toString() == parameter)
            return (double) result["value"];

    ADD_FAILURE() << "no --get of " << parameter;
    return 0.0;
}

TEST (RightPanAreaWindow, showsTheHandleAtItsProjectedPixelForSpeakerAndAmbisonicInput)
{
    const auto speakers = guiArtefact ("speaker-input.png"), ambisonic = guiArtefact ("ambisonic-input.png");
    const auto run = runGui ({ "--open", "--set", "Input Channel Config=Stereo", "--set", "Output Channel Config=5.1ch",
                               "--wait", "500", "--screenshot", speakers.getFullPathName(),
                               "--set", "Input Channel Config=1st Order Ambisonic", "--set", "Pitch=30",
                               "--wait", "500", "--screenshot", ambisonic.getFullPathName(), "--close" });
    expectSucceeded (run);

    const auto shot = juce::ImageFileFormat::loadFrom (speakers);
    const auto handle = pixelOf ({});
    const auto expected = cellCentre (EditorData::PackedChannelSources_png, EditorData::PackedChannelSources_pngSize, atlasCells::groupHandle);
    const auto seen = shot.getPixelAt (handle.x, handle.y);
    EXPECT_TRUE (closeTo (seen, expected, 16)) << seen.toDisplayString (false) << " at " << handle.toString()
                                               << ", the handle's middle is " << expected.toDisplayString (false);

    // An ambisonic input shows the marker in its sphere instead of the sources and the handle.
    const auto marker = juce::ImageFileFormat::loadFrom (ambisonic).getPixelAt (handle.x, handle.y);
    EXPECT_FALSE (closeTo (marker, expected, 16)) << marker.toDisplayString (false);
}

TEST (RightPanAreaWindow, aDragOnTheHandleMovesXAndZButNeverY)
{
    const auto handle = pixelOf ({ 0.0, 1.5, 0.0 });
    const auto target = handle + juce::Point<int> (40, -30);
    auto steps = juce::StringArray { "--open", "--set", "Input Channel Config=Stereo", "--set", "Y=1.5", "--wait", "500" };
    steps.addArray (dragSteps (handle, target));
    steps.addArray ({ "--get", "X", "--get", "Y", "--get", "Z", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);

    // Right and up on the screen are right (+X) and up (+Z) in the scene.
    EXPECT_GT (normalised (run, "X"), 0.55);
    EXPECT_GT (normalised (run, "Z"), 0.55);
    EXPECT_NEAR (normalised (run, "Y"), 0.75, 1.0e-6);
}

TEST (RightPanAreaWindow, aDragFromEmptySpaceChangesNothing)
{
    const auto view = Layout::basic().view;
    const auto empty = view.getPosition() + juce::Point<int> (8, view.getHeight() / 2);
    auto steps = juce::StringArray { "--open", "--set", "Input Channel Config=Stereo", "--wait", "500" };
    steps.addArray (dragSteps (empty, view.getCentre()));
    steps.addArray ({ "--get", "X", "--get", "Y", "--get", "Z", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);

    for (const auto* axis : { "X", "Y", "Z" })
        EXPECT_EQ (normalised (run, axis), 0.5) << axis;
}

TEST (RightPanAreaWindow, withAmbisonicInputFiftyPixelsToTheRightTurnTheYawByMinusOneRadian)
{
    const auto middle = Layout::basic().view.getCentre();
    auto steps = juce::StringArray { "--open", "--set", "Input Channel Config=1st Order Ambisonic", "--wait", "500" };
    steps.addArray (dragSteps (middle, middle + juce::Point<int> (50, 0)));
    steps.addArray ({ "--get", "Yaw", "--get", "Pitch", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);

    EXPECT_NEAR (normalised (run, "Yaw"), (juce::MathConstants<double>::pi - 1.0) / juce::MathConstants<double>::twoPi, 1.0e-5);
    EXPECT_NEAR (normalised (run, "Pitch"), 0.5, 1.0e-6);
}

TEST (RightPanAreaWindow, reopensTwentyTimesAndTogglesTheAboutPanelWhileItDraws)
{
    juce::StringArray steps;

    for (int i = 0; i < 20; ++i)
        steps.addArray ({ "--open", "--wait", "100", "--close" });

    steps.add ("--open");

    for (int i = 0; i < 6; ++i)
        steps.addArray ({ "--click", at (Layout::basic().logo), "--wait", "150" });

    steps.addArray ({ "--screenshot", guiArtefact ("after-toggles.png").getFullPathName(), "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    EXPECT_EQ (run.steps ("open").size(), 21);
    EXPECT_GT ((int) run.step ("screenshot")["colours"], 100);
}

} // namespace
