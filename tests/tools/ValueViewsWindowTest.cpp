#include "support/host/GuiProcess.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>

using namespace klvtest;

// The value views in the editor's window through the built VST3 bundle: real pointer and key
// input on the views where the editor's application lays them out, read back by the host.

namespace
{
    // Centres in the basic window (1030 x 658).
    constexpr juce::Point<int> radiusLabel { 380, 557 }, masterGainHandle { 922, 187 },
                               masterGainLabel { 949, 343 }, advancedSwitch { 929, 548 };
    const juce::Rectangle<int> radiusKnobCell { 361, 538, 39, 39 };

    // A drag on a position label moves it by a hundredth of a unit per pixel; one X11 wheel
    // step is 50/256 of a unit, and the master gain moves 3 dB per unit, down for a step up.
    constexpr int dragPixels = 40;
    constexpr double radiusAfterDrag = dragPixels / 100.0;
    constexpr double gainAfterWheelStepUp = -3.0 * 50.0 / 256.0;
    constexpr double typedGain = -6.0;

    const juce::Colour pink { 0xffff9898 };

    /** A parameter's value in its own units, from the host's normalised value. */
    double valueOf (const juce::var& parameter, double low, double high)
    {
        return low + (high - low) * (double) parameter["value"];
    }

    double positionOf (const juce::var& parameter)  { return valueOf (parameter, -3.0, 3.0); }
    double gainOf (const juce::var& parameter)      { return valueOf (parameter, -20.0, 12.0); }

    int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                count += std::abs (pixel.getRed() - colour.getRed()) + std::abs (pixel.getGreen() - colour.getGreen())
                             + std::abs (pixel.getBlue() - colour.getBlue()) < 40 ? 1 : 0;
            }

        return count;
    }
}

TEST (ValueViewsWindow, aKnobsLabelDraggedAWheelStepAndATypedValueReachTheHost)
{
    const auto screenshot = guiArtefact ("edited.png");
    const auto run = runGui ({ "--open",
                               "--drag", at (radiusLabel), at (radiusLabel + juce::Point<int> (dragPixels, 0)),
                               "--get", "X", "--get", "Y", "--get", "Z",
                               "--wheel", at (masterGainHandle), "1", "--get", "Master Gain",
                               "--click", at (masterGainLabel), "--type", juce::String (typedGain), "--key", "Return",
                               "--get", "Master Gain",
                               "--screenshot", screenshot.getFullPathName(), "--close" });
    expectSucceeded (run);

    const auto got = run.steps ("get");
    ASSERT_EQ (got.size(), 5);
    const auto x = positionOf (got[0]), y = positionOf (got[1]), z = positionOf (got[2]);
    EXPECT_NEAR (std::sqrt (x * x + y * y + z * z), radiusAfterDrag, 0.02) << "the radius label dragged " << dragPixels << " px right";
    EXPECT_NEAR (gainOf (got[3]), gainAfterWheelStepUp, 0.01) << "one wheel step over the gain's handle: " << got[3]["text"].toString();
    EXPECT_NEAR (gainOf (got[4]), typedGain, 0.01) << "typed into the gain's label: " << got[4]["text"].toString();

    // The views are drawn: the radius knob's pink indicator and read-out sit in its cell.
    const auto picture = juce::ImageFileFormat::loadFrom (screenshot);
    ASSERT_TRUE (picture.isValid()) << screenshot.getFullPathName();
    EXPECT_GT (pixelsNear (picture, radiusKnobCell, pink), 10) << screenshot.getFullPathName();
}

TEST (ValueViewsWindow, theAdvancedSwitchClickedGrowsTheWindowToTheAdvancedSize)
{
    const auto run = runGui ({ "--open", "--click", at (advancedSwitch), "--wait-for-size", "1407x853", "--get-config", "--close" });
    expectSucceeded (run);

    const auto size = run.step ("wait-for-size");
    EXPECT_TRUE ((bool) size["reached"]) << (int) size["width"] << " x " << (int) size["height"];
    EXPECT_EQ (run.step ("get-config")["isAdvanced"].toString(), "1");
}
