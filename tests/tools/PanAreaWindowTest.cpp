#include "support/host/GuiProcess.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

using namespace klvtest;

// The 2-D pan area and the output selector of the plug-in's own editor, through the built
// VST3 bundle in a real window, driven with real X input; the host reads the parameters.

namespace
{
    float valueOf (const juce::var& getResult)   { return getResult["text"].toString().getFloatValue(); }

    // The basic window, 1030 x 658: the pan area is a square of 0.955 of its column, 35 % of
    // the width, so 344.3 pixels wide, centred at (332, 195); the output selector's box is
    // centred at (949, 386).
    constexpr float panAreaWidth = 0.955f * 0.35f * 1030.0f;
    const juce::Point<int> panAreaCentre { 332, 195 }, outputSelector { 949, 386 };
    constexpr float sceneSize = 6.0f;

    bool isDark (juce::Colour c)   { return c.getPerceivedBrightness() < 0.3f; }

    // The position accent: the group handle's ring, which no source or speaker of the pan area
    // shows (a mono source covers the handle), and the output selector's highlighted entry.
    const juce::String positionAccent = "ff9898";

    /** Steps that wait until the handle's ring shows near a point, or with "!" no longer does. */
    juce::StringArray waitForTheHandle (juce::Point<int> near, const juce::String& condition)
    {
        const auto area = juce::Rectangle<int> (32, 32).withCentre (near);
        return { "--wait-for-colour", at (area.getPosition()) + ",32,32", condition };
    }
}

TEST (PanAreaWindow, aRealDragOnTheGroupHandleMovesXAndYAsTheHostReadsThem)
{
    const auto screenshot = guiArtefact ("basic-with-pan-area.png");
    const juce::Point<int> offset { 86, -43 };        // a quarter of the view right, an eighth up
    const auto target = panAreaCentre + offset;

    // A stereo input leaves the handle free between its two sources.
    juce::StringArray steps { "--open", "--set", "Input Channel Config=Stereo", "--set", "Output Channel Config=7.1.4ch" };
    steps.addArray (waitForTheHandle (panAreaCentre, positionAccent));
    steps.addArray ({ "--drag", at (panAreaCentre), at (target) });
    steps.addArray (waitForTheHandle (target, positionAccent));
    steps.addArray (waitForTheHandle (panAreaCentre, "!" + positionAccent));
    steps.addArray ({ "--get", "X", "--get", "Y", "--get", "Z", "--screenshot", screenshot.getFullPathName(), "--close" });
    const auto run = runGui (steps);
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");

    const auto gets = run.steps ("get");
    ASSERT_EQ (gets.size(), 3);
    EXPECT_NEAR (valueOf (gets[0]), sceneSize * (float) offset.x / panAreaWidth, 0.05f) << gets[0]["text"].toString();
    EXPECT_NEAR (valueOf (gets[1]), -sceneSize * (float) offset.y / panAreaWidth, 0.05f) << gets[1]["text"].toString();
    EXPECT_EQ (valueOf (gets[2]), 0.0f) << "the top view never moves the height";

    // The handle, a dark disc, has followed the group to where the mouse let it go.
    const auto picture = juce::ImageFileFormat::loadFrom (screenshot);
    ASSERT_TRUE (picture.isValid()) << screenshot.getFullPathName();
    EXPECT_TRUE (isDark (picture.getPixelAt (target.x + 8, target.y))) << screenshot.getFullPathName();
    EXPECT_FALSE (isDark (picture.getPixelAt (panAreaCentre.x + 8, panAreaCentre.y))) << screenshot.getFullPathName();
}

TEST (OutputSelectorWindow, pickingStereoSwitchesTheOutputAndARenderAfterItIsStereo)
{
    const auto state = guiArtefact ("after-pick.state");
    const auto screenshot = guiArtefact ("after-pick.png");

    // The list opens with the current entry, "Binaural(QSB)", under the mouse and highlighted;
    // "Stereo" is the entry above it, highlighted once the mouse is over it. Right of the
    // selector's box, where the panel showed before, the entries' rows show the list's ground
    // or the highlight. The keys stay with the host: the entry is picked with the mouse.
    const auto run = runGui ({ "--open", "--click", at (outputSelector), "--wait-for-colour", "1005,380,20,8", positionAccent,
                               "--mouse-move", "1015,362", "--wait-for-colour", "1005,358,20,8", positionAccent, "--click", "1015,362",
                               "--wait-for-parameter", "Output Channel Config=Stereo", "--get", "Output Channel Config",
                               "--save-state", state.getFullPathName(), "--screenshot", screenshot.getFullPathName(), "--close" });
    expectSucceeded (run);
    expectAllReached (run, "wait-for-colour");
    EXPECT_EQ (run.step ("get")["text"].toString(), "Stereo");

    // A host that renders the project saved after the pick renders stereo: the two front
    // channels sound and every other channel of the bus is silent.
    const auto rendered = runOnBundle ({ "--load-state", state.getFullPathName(),
                                         "--render", guiArtefact ("after-pick.wav").getFullPathName() });
    ASSERT_EQ (rendered.exitCode, 0) << rendered.err;
    const auto channels = rendered.step ("render")["statistics"]["channels"];
    ASSERT_GT (channels.size(), 2);

    for (int channel = 0; channel < channels.size(); ++channel)
    {
        const auto peak = (float) channels[channel]["peak"];

        if (channel < 2)
            EXPECT_GT (peak, 0.01f) << "channel " << channel;
        else
            EXPECT_EQ (peak, 0.0f) << "channel " << channel;
    }
}
