// The 3-D view in the editor's window, through the built bundle: klvgui opens the editor as
// a host does, presses and drags with real X input and takes screenshots from the screen.

#include "EditorData.h"
#include "GuiProcess.h"
#include "ScenePixels.h"
#include "ScriptedEditor.h"
#include "editor/AtlasCells.h"
#include "editor/ScenePicking.h"

#include <gtest/gtest.h>

namespace
{
using namespace klvtest;
using namespace tessaline;

/** Where the application lays out the 3-D view and the logo that toggles the about panel,
    in the window at its basic size. */
struct Layout
{
    juce::Rectangle<int> view, leftPanArea;
    juce::Point<int> logo;

    static const Layout& basic()
    {
        static const Layout layout = []
        {
            ScriptedEditor editor;
            editor.open (1030, 658);
            const auto areaOf = [&] (const juce::String& type)
            {
                auto* found = editor.findOne (type);
                return editor.root->getLocalArea (found, found->getLocalBounds());
            };

            return Layout { areaOf ("RightPanAreaView"), areaOf ("LeftPanAreaView"),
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

/** The colour in the middle of the group handle's atlas cell, as klvgui names colours. */
juce::String handleColour()
{
    const auto atlas = juce::ImageCache::getFromMemory (EditorData::PackedChannelSources_png, EditorData::PackedChannelSources_pngSize);
    const auto cell = atlasCells::groupHandle;
    return atlas.getPixelAt (64 * cell.column + 32, 448 - 64 * cell.row + 32).toDisplayString (false);
}

/** Waits until the handle's middle shows at the scene point: the state is copied and drawn. */
juce::StringArray waitForTheHandleAt (const juce::Vector3D<double>& scenePoint)
{
    return { "--wait-for-colour", at (pixelOf (scenePoint)), handleColour() };
}

void expectReached (const juce::var& step)
{
    EXPECT_TRUE ((bool) step["reached"]) << step["action"].toString() << ", last seen " << step["colour"].toString();
}

double normalised (const HostRun& run, const juce::String& parameter)
{
    for (const auto& result : run.steps ("get"))
        if (result["name"].toString() == parameter)
            return (double) result["value"];

    ADD_FAILURE() << "no --get of " << parameter;
    return 0.0;
}

TEST (RightPanAreaWindow, showsTheHandleAtItsProjectedPixelForSpeakerInputAndTheMarkerForAmbisonicInput)
{
    const auto handle = at (pixelOf ({}));
    auto steps = juce::StringArray { "--open", "--set", "Input Channel Config=Stereo", "--set", "Output Channel Config=5.1ch" };
    steps.addArray (waitForTheHandleAt ({}));
    steps.addArray ({ "--screenshot", guiArtefact ("speaker-input.png").getFullPathName(),
                      "--set", "Input Channel Config=1st Order Ambisonic", "--set", "Pitch=30",
                      "--wait-for-colour", handle, "!" + handleColour(),
                      "--screenshot", guiArtefact ("ambisonic-input.png").getFullPathName(), "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);

    // An ambisonic input shows the marker in its sphere instead of the sources and the handle.
    for (const auto& wait : run.steps ("wait-for-colour"))
        expectReached (wait);
}

TEST (RightPanAreaWindow, aDragOnTheHandleMovesXAndZUnderThePointerButNeverY)
{
    const juce::Vector3D<double> group { 0.0, 1.5, 0.0 };
    const auto handle = pixelOf (group);
    const auto target = handle + juce::Point<int> (40, -30);
    auto steps = juce::StringArray { "--open", "--set", "Input Channel Config=Stereo", "--set", "Output Channel Config=Stereo", "--set", "Y=1.5" };
    steps.addArray (waitForTheHandleAt (group));

    // The press is resolved a frame later: the drag goes on at the target until X moves.
    steps.addArray ({ "--drag-until", at (handle), at (target), "X", "--get", "X", "--get", "Y", "--get", "Z", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectReached (run.step ("wait-for-colour"));
    expectReached (run.step ("drag-until"));

    // The group's centre lands under the pointer, at the handle's depth.
    const auto view = Layout::basic().view;
    const auto viewGroup = SceneProjection::toView (group);
    const auto expected = ScenePicking::screenToPlane ((float) view.getWidth(), (float) view.getHeight(), (target - view.getPosition()).toFloat(),
                                                       SceneProjection::getWindowDepth (viewGroup), ScenePicking::handleIndex, {}, viewGroup);
    EXPECT_NEAR (normalised (run, "X"), expected.x, 0.01);
    EXPECT_NEAR (normalised (run, "Z"), expected.z, 0.01);
    EXPECT_GT (expected.x, 0.55);
    EXPECT_GT (expected.z, 0.55);
    EXPECT_NEAR (normalised (run, "Y"), 0.75, 1.0e-6);
}

TEST (RightPanAreaWindow, aDragFromEmptySpaceChangesNothing)
{
    const auto view = Layout::basic().view;
    const auto empty = view.getPosition() + juce::Point<int> (8, view.getHeight() / 2);
    auto steps = juce::StringArray { "--open", "--set", "Input Channel Config=Stereo", "--set", "Output Channel Config=Stereo" };
    steps.addArray (waitForTheHandleAt ({}));
    steps.addArray ({ "--drag", at (empty), at (view.getCentre()), "--get", "X", "--get", "Y", "--get", "Z", "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    expectReached (run.step ("wait-for-colour"));

    for (const auto* axis : { "X", "Y", "Z" })
        EXPECT_EQ (normalised (run, axis), 0.5) << axis;
}

TEST (RightPanAreaWindow, withAmbisonicInputFiftyPixelsToTheRightTurnTheYawByMinusOneRadian)
{
    // Every drag turns the scene from the angles at the press: no pick to wait for.
    const auto middle = Layout::basic().view.getCentre();
    const auto run = runGui ({ "--open", "--set", "Input Channel Config=1st Order Ambisonic",
                               "--drag", at (middle), at (middle + juce::Point<int> (50, 0)),
                               "--get", "Yaw", "--get", "Pitch", "--close" });
    expectSucceeded (run);

    EXPECT_NEAR (normalised (run, "Yaw"), (juce::MathConstants<double>::pi - 1.0) / juce::MathConstants<double>::twoPi, 1.0e-5);
    EXPECT_NEAR (normalised (run, "Pitch"), 0.5, 1.0e-6);
}

TEST (RightPanAreaWindow, reopensTwentyTimesAndTogglesTheAboutPanelWhileItDraws)
{
    // Each opening closes once the view has drawn the handle, free between two sources.
    juce::StringArray steps { "--set", "Input Channel Config=Stereo", "--set", "Output Channel Config=Stereo" };

    for (int i = 0; i < 20; ++i)
    {
        steps.add ("--open");
        steps.addArray (waitForTheHandleAt ({}));
        steps.add ("--close");
    }

    steps.add ("--open");

    // The about panel takes the left pan area's place: a plain stretch of its picture, near
    // the top right, tells whether it shows.
    const juce::Point<float> plainSpot { 0.93f, 0.1f };
    const auto about = juce::ImageCache::getFromMemory (EditorData::AboutBG_png, EditorData::AboutBG_pngSize);
    const auto aboutColour = about.getPixelAt ((int) (plainSpot.x * (float) about.getWidth()), (int) (plainSpot.y * (float) about.getHeight()))
                                  .toDisplayString (false);
    const auto area = Layout::basic().leftPanArea.toFloat();
    const auto spot = at (area.getRelativePoint (plainSpot.x, plainSpot.y).toInt());

    for (int i = 0; i < 6; ++i)
        steps.addArray ({ "--click", at (Layout::basic().logo), "--wait-for-colour", spot, (i % 2 == 0 ? "" : "!") + aboutColour });

    steps.addArray ({ "--screenshot", guiArtefact ("after-toggles.png").getFullPathName(), "--close" });

    const auto run = runGui (steps);
    expectSucceeded (run);
    EXPECT_EQ (run.steps ("open").size(), 21);

    for (const auto& wait : run.steps ("wait-for-colour"))
        expectReached (wait);
}

} // namespace
