/*
 * Drives the master gain slider and the transcoding order strip with simulated desktop input, then
 * checks the parameter values and handle positions that result. Each SliderTest case works on a 40
 * by 200 px MasterGainSliderView bound to the fixture's manager. After every setValue the test
 * calls placeHandle itself before reading or pressing the handle, so the handle's position follows
 * the value just set. OrderStripTest puts the strip in a 400 by 300 window and drags it, each time
 * starting from order 7. Its last case sets the order from another thread and then waits for the
 * strip's picture on the message thread.
 */
#include "support/editor/DesktopInput.h"
#include "support/editor/ValueViewFixture.h"
#include "editor/values/MasterGainSliderView.h"
#include "editor/values/TranscodingQualitySlider.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <EditorData.h>

#include <thread>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    // Returns the cached gauge picture for an order from 1 to 7, looking up both tables at order -
    // 1. juce::Image equality compares shared image data rather than pixels, so the checks below
    // match only the same cache entry.
    juce::Image gauge (int order)
    {
        const char* data[] = { EditorData::Transcode1_png, EditorData::Transcode2_png, EditorData::Transcode3_png,
                               EditorData::Transcode4_png, EditorData::Transcode5_png, EditorData::Transcode6_png,
                               EditorData::Transcode7_png };
        const int sizes[] = { EditorData::Transcode1_pngSize, EditorData::Transcode2_pngSize, EditorData::Transcode3_pngSize,
                              EditorData::Transcode4_pngSize, EditorData::Transcode5_pngSize, EditorData::Transcode6_pngSize,
                              EditorData::Transcode7_pngSize };
        return juce::ImageCache::getFromMemory (data[order - 1], sizes[order - 1]);
    }

    struct SliderTest : klvtest::ValueViewFixture
    {
        SliderTest()
        {
            // The handle tops checked below are measured within this 200 px height, and the 40 px
            // width becomes the handle's width.
            slider.setBounds (0, 0, 40, 200);
        }

        // The view is built on the fixture's manager, so manager.setValue and getValue in the
        // tests act on the parameter it shows.
        MasterGainSliderView slider { manager };
    };
}

TEST_F (SliderTest, theHandleIsAFractionOfTheHeightAndFollowsTheGain)
{
    const auto& handle = slider.getSliderComponent().getHandle();
    // Three fixed points of the gain-to-position mapping for the 30 px handle: 12 dB puts it at
    // the top, 0 dB puts it 65 px down and -20 dB puts it 174 px down.
    const struct { float dB; int top; } cases[] = { { 0.0f, 65 }, { 12.0f, 0 }, { -20.0f, 174 } };

    for (const auto& c : cases)
    {
        manager.setValue (MasterGain(), c.dB);
        slider.getSliderComponent().placeHandle();
        EXPECT_EQ (handle.getBounds(), juce::Rectangle<int> (0, c.top, 40, 30)) << c.dB;
    }
}

TEST_F (SliderTest, theHandleIsDraggedInDecibelsPerScreenPixel)
{
    klvtest::DesktopInput input (slider);
    // 40 px of upward drag gives 6 dB without modifiers, which is 0.15 dB per pixel. With shift it
    // gives 0.6 dB, ten times finer.
    const struct { juce::ModifierKeys mods; float expectedDb; } cases[] = { { {}, 6.0f }, { shift, 0.6f } };

    for (const auto& c : cases)
    {
        // Each case starts again from 0 dB and places the handle there, so the press at y = 80
        // lands on it.
        manager.setValue (MasterGain(), 0.0f);
        slider.getSliderComponent().placeHandle();
        input.press ({ 20, 80 }, c.mods);            // on the handle, 65 to 95
        input.drag ({ 20, 60 }, c.mods);
        input.drag ({ 20, 40 }, c.mods);             // 40 px up in all
        input.release ({ 20, 40 }, c.mods);
        EXPECT_NEAR (manager.getValue (MasterGain()), c.expectedDb, 1.0e-4f);
    }

    manager.setValue (MasterGain(), -10.0f);
    slider.getSliderComponent().placeHandle();
    // A ctrl-click brings the gain back to 0 dB from -10 dB. Afterwards the host fixture is asked
    // whether all gestures ended.
    input.click ({ 20, 130 }, ctrl);
    EXPECT_FLOAT_EQ (manager.getValue (MasterGain()), 0.0f);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (SliderTest, oneWheelStepMovesThreeDecibelsPerUnitOverTheHandleToo)
{
    klvtest::DesktopInput input (slider);
    slider.getSliderComponent().placeHandle();
    // A wheel delta of 0.1 lowers the gain by 0.3 dB, which is 3 dB per unit, and the step is the
    // same over the handle as anywhere else on the slider. Shift makes the step ten times smaller.
    const struct { juce::Point<int> where; juce::ModifierKeys mods; float expectedDb; } cases[] = {
        { { 20, 80 }, {}, -0.3f },        // over the handle
        { { 20, 10 }, {}, -0.3f },        // over the rest of the slider
        { { 20, 80 }, shift, -0.03f },
    };

    for (const auto& c : cases)
    {
        // Resetting to 0 dB for each case makes every expectation exactly one wheel step from the
        // same start.
        manager.setValue (MasterGain(), 0.0f);
        input.wheel (c.where, 0.1f, c.mods);
        EXPECT_NEAR (manager.getValue (MasterGain()), c.expectedDb, 1.0e-4f) << c.where.toString();
    }

    EXPECT_TRUE (host.allGesturesEnded());
}

namespace
{
    /** The order strip in a window, as the script lays it out: turned about its centre.
        Nothing else listens to the parameters, so what the automation thread does is the strip's. */
    struct OrderStripTest : klvtest::ProcessorFixture
    {
        OrderStripTest()
        {
            // The strip is placed at (100, 100) inside the window, and the input below is aimed at
            // the window, so every position the tests use is in window coordinates.
            window.setBounds (0, 0, 400, 300);
            strip.setBounds (100, 100, 180, 27);
            window.addAndMakeVisible (strip);
        }

        /** A drag from the strip's centre by a screen offset, from order 7. */
        int dragFromSeven (juce::Point<int> screenOffset)
        {
            // Every drag starts from order 7, so the returned order reflects this drag alone.
            manager.setIntValue (TranscodingOrder(), 7);
            // The centre of the strip's bounds is (100 + 180 / 2, 100 + 27 / 2) = (190, 113.5),
            // rounded down to whole pixels.
            const juce::Point<int> centre { 190, 113 };
            input.press (centre);
            input.drag (centre + screenOffset);
            input.release (centre + screenOffset);
            return manager.getIntValue (TranscodingOrder());
        }

        juce::Component window;
        TranscodingQualitySlider strip { manager };
        klvtest::DesktopInput input { window };
    };
}

TEST_F (OrderStripTest, aDragAlongTheStripStepsTheOrderFromThePress)
{
    // Before any drag, the strip already shows the order 7 picture.
    EXPECT_TRUE (strip.getShownImage() == gauge (7));

    // The strip is turned 40 degrees counter-clockwise: 60 px to the left along it is
    // (-46, 39) on screen, and (-1, 1) on screen is one pixel to the left along it.
    EXPECT_EQ (dragFromSeven ({ -46, 39 }), 5);
    // Even one pixel along the strip steps the order down by one, while the 60 px drag steps it
    // down by two.
    EXPECT_EQ (dragFromSeven ({ -1, 1 }), 6);
    EXPECT_EQ (dragFromSeven ({ 46, -39 }), 7);   // the top
}

TEST_F (OrderStripTest, theStripTurnsAboutItsCentreAfterAMoveToo)
{
    strip.setTopLeftPosition (20, 40);
    // After the move to (20, 40), the bounds span 20 to 200 by 40 to 67, so their centre is (110,
    // 53.5). The strip's transform must leave that point where it is.
    const juce::Point<float> centre { 110.0f, 53.5f };
    const auto turned = centre.transformedBy (strip.getTransform());
    EXPECT_NEAR (turned.x, centre.x, 1.0e-3f);
    EXPECT_NEAR (turned.y, centre.y, 1.0e-3f);
}

TEST_F (OrderStripTest, automationFromAnotherThreadReachesTheStripOnTheMessageThreadWithoutHeapCalls)
{
    auto& order = *manager.getParameter (TranscodingOrder());
    // setValueNotifyingHost takes a normalised value, so 3 is first converted into the parameter's
    // 0 to 1 range, as a host would send it.
    const auto normalisedThree = order.convertTo0to1 (3.0f);
    klvtest::AllocationCount heapCalls;

    // As a host automates: on its own thread, straight to the parameter.
    std::thread audio ([&] { heapCalls = klvtest::countAllocations ([&] { order.setValueNotifyingHost (normalisedThree); }); });
    // heapCalls is written on the other thread and read only after join, and join orders that
    // write before the reads below.
    audio.join();

    // The expected value is a default-constructed count, taken to mean that setting the parameter
    // made no heap calls.
    EXPECT_EQ (heapCalls, klvtest::AllocationCount {});
    EXPECT_TRUE (strip.getShownImage() == gauge (7));   // nothing changed on the automation's thread
    // The picture can change only once messages are pumped. The expectation fails if the order 3
    // picture never appears while they are.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return strip.getShownImage() == gauge (3); }));
}
