// The 3-D view in the editor's window, through the built bundle: klvgui opens the editor as
// a host does, presses and drags with real X input and takes screenshots from the screen.

#include "editor/scene/ScenePicking.h"
#include "support/editor/ScenePixels.h"
#include "support/editor/ScriptedEditor.h"
#include "support/host/GuiProcess.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <vector>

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
    return windowPixelOf (SceneProjection::toView (scenePoint), Layout::basic().view);
}

/** The colour in the middle of the group handle's atlas cell, as klvgui names colours. */
juce::String handleColour()
{
    return sourceAtlasColour (atlasCells::groupHandle, 32).toDisplayString (false);
}

/** Waits until the handle's middle shows at the scene point: the state is copied and drawn. */
juce::StringArray waitForTheHandleAt (const juce::Vector3D<double>& scenePoint)
{
    return { "--wait-for-colour", at (pixelOf (scenePoint)), handleColour() };
}

/** The colour of the group handle's ring in its atlas cell. */
juce::Colour handleRingColour()
{
    return sourceAtlasColour (atlasCells::groupHandle, 5);
}

/** The middle of the pixels of a picture's area that show the handle's ring, or nothing. */
std::optional<juce::Point<float>> ringCentreIn (const juce::File& picture, juce::Rectangle<int> area)
{
    const auto image = juce::ImageFileFormat::loadFrom (picture);
    const auto ring = handleRingColour();
    const auto isRing = [&] (juce::Colour c)
    {
        return std::abs (c.getRed() - ring.getRed()) < 40 && std::abs (c.getGreen() - ring.getGreen()) < 40
            && std::abs (c.getBlue() - ring.getBlue()) < 40;
    };

    juce::Rectangle<int> bounds;
    bool found = false;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isRing (image.getPixelAt (x, y)))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = found ? bounds.getUnion (pixel) : pixel;
                found = true;
            }

    if (! found)
        return std::nullopt;

    return bounds.toFloat().getCentre();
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

/** A position parameter's value in the scene's units, from -3 to 3. */
double sceneValue (const HostRun& run, const juce::String& parameter)
{
    return (normalised (run, parameter) * 2.0 - 1.0) * sceneHalfSize;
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

TEST (RightPanAreaWindow, hiddenByTheHostAndShownAgainItDrawsTheSceneThatChangedMeanwhile)
{
    // That nothing is drawn while hidden is counted in frames, in the editor's own tests; here
    // the process's share of a core with the plug-in alone, the editor showing and hidden is
    // only reported, as it rises with whatever else the machine runs.
    const juce::Vector3D<double> moved { 1.5, 0.0, 0.0 };
    auto steps = juce::StringArray { "--wait", "2000", "--open", "--set", "Input Channel Config=Stereo" };
    steps.addArray (waitForTheHandleAt ({}));
    steps.addArray ({ "--wait", "2000", "--hide", "--wait", "500", "--wait", "2000", "--set", "X=1.5", "--show" });
    steps.addArray (waitForTheHandleAt (moved));
    steps.add ("--close");

    const auto run = runGui (steps);
    expectSucceeded (run);

    for (const auto& wait : run.steps ("wait-for-colour"))
        expectReached (wait);

    const auto waits = run.steps ("wait");
    ASSERT_EQ (waits.size(), 4);
    std::cout << "share of a core: plug-in alone " << waits[0]["cpuShare"].toString() << ", editor showing "
              << waits[1]["cpuShare"].toString() << ", hidden " << waits[3]["cpuShare"].toString() << std::endl;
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

TEST (RightPanAreaWindow, atTheHostsScaleTheViewFillsItsBoxAndADragEndsWithTheHandleUnderThePointer)
{
    // Large enough for the basic layout at twice its size.
    const juce::Point<int> screen { 2560, 1440 };
    const juce::Vector3D<double> group { 0.0, 1.5, 0.0 };
    const auto view = Layout::basic().view;
    const auto viewGroup = SceneProjection::toView (group);
    std::vector<juce::Point<float>> ringFromPointer;   // in the editor's own pixels, at each scale

    for (const auto scale : { 1.0f, 1.25f, 2.0f })
    {
        const auto name = "scale-" + juce::String (scale);
        const auto box = (view.toFloat() * scale).getSmallestIntegerContainer().reduced (3);
        const auto handle = (view.getPosition().toFloat()
                             + windowPositionOf (viewGroup, (float) view.getWidth(), (float) view.getHeight())) * scale;
        const auto target = (handle + juce::Point<float> (48.0f, -36.0f) * scale).roundToInt();
        const auto around = [] (juce::Point<float> p) { return juce::Rectangle<int> (80, 80).withCentre (p.roundToInt()); };
        const auto before = guiArtefact (name + "-before.png"), after = guiArtefact (name + "-after.png");
        const auto ring = handleRingColour().toDisplayString (false);

        juce::StringArray steps { "--scale", juce::String (scale), "--open", "--set", "Input Channel Config=Stereo",
                                  "--set", "Output Channel Config=Stereo", "--set", "Y=1.5" };

        // Drawn where the projection puts it, at the physical resolution: no black band in the box.
        steps.addArray ({ "--wait-for-colour", at (around (handle).getPosition()) + ",80,80", ring,
                          "--wait-for-colour", at (box.getPosition()) + "," + juce::String (box.getWidth()) + "," + juce::String (box.getHeight()), "!000000",
                          "--screenshot", before.getFullPathName() });

        // The press is resolved a frame later: the drag goes on at the target until X moves.
        steps.addArray ({ "--drag-until", at (handle.roundToInt()), at (target), "X",
                          "--wait-for-colour", at (around (target.toFloat()).getPosition()) + ",80,80", ring,
                          "--get", "X", "--get", "Y", "--get", "Z", "--screenshot", after.getFullPathName(), "--close" });

        const auto run = runGui (steps, screen);
        expectSucceeded (run);

        for (const auto& wait : run.steps ("wait-for-colour"))
            expectReached (wait);

        expectReached (run.step ("drag-until"));

        // What the view wrote: the group's centre at the handle's depth under the pointer.
        const auto expected = ScenePicking::screenToPlane ((float) view.getWidth(), (float) view.getHeight(),
                                                           target.toFloat() / scale - view.getPosition().toFloat(),
                                                           SceneProjection::getWindowDepth (viewGroup), ScenePicking::handleIndex, {}, viewGroup);
        EXPECT_NEAR (normalised (run, "X"), expected.x, 0.002) << name;
        EXPECT_NEAR (normalised (run, "Z"), expected.z, 0.002) << name;
        EXPECT_NEAR (normalised (run, "Y"), 0.75, 1.0e-6) << name;

        // The ring's middle, before and after the drag, where the projection puts the handle,
        // which ends under the pointer (the plane the drag moves in maps the pointer to the
        // group's place to within a few of the view's own pixels).
        const auto moved = SceneProjection::toView ({ sceneValue (run, "X"), sceneValue (run, "Y"), sceneValue (run, "Z") });
        const auto drawnAt = (view.getPosition().toFloat() + windowPositionOf (moved, (float) view.getWidth(), (float) view.getHeight())) * scale;
        const auto ringBefore = ringCentreIn (before, box), ringAfter = ringCentreIn (after, box);
        ASSERT_TRUE (ringBefore.has_value()) << before.getFullPathName();
        ASSERT_TRUE (ringAfter.has_value()) << after.getFullPathName();
        EXPECT_LT (ringBefore->getDistanceFrom (handle), 1.5f) << name << " " << ringBefore->toString() << " " << handle.toString();
        EXPECT_LT (ringAfter->getDistanceFrom (drawnAt), 1.5f) << name << " " << ringAfter->toString() << " " << drawnAt.toString();
        EXPECT_LT (ringAfter->getDistanceFrom (target.toFloat()), 4.0f * scale) << name << " " << ringAfter->toString() << " " << target.toString();
        ringFromPointer.push_back ((*ringAfter - target.toFloat()) / scale);
    }

    // What is left between the pointer and the ring is the drag plane's own mapping, the same
    // at every scale: nothing of it comes from the host's scale.
    for (const auto& offset : ringFromPointer)
        EXPECT_LT (offset.getDistanceFrom (ringFromPointer.front()), 1.5f) << offset.toString() << " at scale 1: " << ringFromPointer.front().toString();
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
