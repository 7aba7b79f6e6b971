/*
 * Tests the level meter view against a fake provider that hands back the same per-channel array as
 * both peak and RMS levels. Each test sets the fake's channels and then either steps the meter by
 * hand with updateLevels, whose argument the decay test treats as elapsed seconds, or lets the
 * meter's own timer read while the shared OnScreenState says it is visible. The drawing tests
 * render the meter and check pixels against the well grey and a loose test for bar colour.
 */
#include "support/editor/DesktopInput.h"
#include "support/editor/WaitUntil.h"
#include "core/ProcessorInterfaces.h"
#include "editor/values/LevelMeterView.h"
#include "trellis/Rendering.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

namespace
{
    // The peak and RMS getters copy the same arrays, so the meter sees one value per channel for
    // both kinds.
    struct FakeLevels : IOLevelProviderInterface
    {
        void getInputPeakLevels (juce::Array<float>& levels) override   { levels = input; }
        void getOutputPeakLevels (juce::Array<float>& levels) override  { levels = output; }
        void getInputRmsLevels (juce::Array<float>& levels) override    { levels = input; }
        void getOutputRmsLevels (juce::Array<float>& levels) override   { levels = output; }

        // Replaces the input array with numChannels copies of rms and leaves output as the test
        // set it.
        void setInput (int numChannels, float rms)
        {
            input.clearQuick();
            input.insertMultiple (0, rms, numChannels);
        }

        juce::Array<float> input, output;
    };

    // Converts decibels to linear amplitude: -20 dB gives 0.1 and -6.0206 dB gives 0.5.
    float rmsOf (float db)  { return std::pow (10.0f, db / 20.0f); }

    // Grey of the unlit meter area: the empty part of a bar, the gaps between bars and an unlit
    // clip indicator.
    const juce::Colour well (45, 45, 45);

    // A loose colour test for bar pixels, so the checks do not depend on one exact shade.
    bool isBar (juce::Colour c)  { return c.getBlue() > 150 && c.getGreen() > 100 && c.getRed() < 80; }

    struct LevelMeterViewTest : ::testing::Test
    {
        FakeLevels levels;
        OnScreenState onScreen;
        // Declared after levels and onScreen so both exist when the meter is built, because
        // members are initialised in declaration order.
        LevelMeterView meter { &levels, LevelMeterView::input, onScreen };
    };
}

TEST_F (LevelMeterViewTest, showsTheRmsLevelInDecibelsWithinItsRange)
{
    // Expected readings run from the -48 dB floor to the +6 dB ceiling, and in these cases the
    // clip indicator is lit from an RMS of 1.0 (0 dB) upward.
    const struct { float rms, db; bool clip; } cases[] = {
        { 1.0f, 0.0f, true },
        { 0.5f, -6.0206f, false },
        { 0.0f, -48.0f, false },            // silence reads -100, held at the floor
        { 4.0f, 6.0f, true },               // +12 dB, held at the ceiling
        { std::nanf (""), -48.0f, false },
    };

    for (const auto& c : cases)
    {
        // A fresh meter for each case keeps one case's decay and latched clip out of the next.
        LevelMeterView fresh (&levels, LevelMeterView::input, onScreen);
        levels.setInput (2, c.rms);
        // With zero elapsed time the reading jumps straight to the new level, since levels rise at
        // once.
        fresh.updateLevels (0.0);
        EXPECT_NEAR (fresh.getDisplayLevelDb (1), c.db, 1.0e-3f) << c.rms;
        EXPECT_EQ (fresh.isClipLit (1), c.clip) << c.rms;
    }
}

TEST_F (LevelMeterViewTest, aLevelRisesAtOnceAndFallsFortyEightDecibelsASecond)
{
    levels.setInput (2, 1.0f);
    meter.updateLevels (0.0);
    levels.setInput (2, 0.0f);

    // Falling at 48 dB a second from 0 dB: after 0.25 s the reading is -12 dB, and after a further
    // 0.7 s (0.95 s in all) it is -45.6 dB.
    meter.updateLevels (0.25);
    EXPECT_NEAR (meter.getDisplayLevelDb (0), -12.0f, 1.0e-4f);
    meter.updateLevels (0.7);
    EXPECT_NEAR (meter.getDisplayLevelDb (0), -45.6f, 1.0e-4f);
    meter.updateLevels (0.05);   // one second after the signal stopped
    EXPECT_FLOAT_EQ (meter.getDisplayLevelDb (0), -48.0f);
    EXPECT_TRUE (meter.isClipLit (0));   // latched

    // A level above the current reading shows at once, whatever the length of the step.
    levels.setInput (2, rmsOf (-20.0f));
    meter.updateLevels (0.5);
    EXPECT_NEAR (meter.getDisplayLevelDb (0), -20.0f, 1.0e-3f);
}

TEST_F (LevelMeterViewTest, aNewChannelCountStartsEveryBarAfresh)
{
    levels.setInput (2, 1.0f);
    meter.updateLevels (0.0);
    // 1e-9 is far below the floor, so each of the six new bars must read exactly -48 dB and none
    // may inherit the old clip.
    levels.setInput (6, 1.0e-9f);
    meter.updateLevels (0.0);

    ASSERT_EQ (meter.getNumChannels(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ (meter.getDisplayLevelDb (i), -48.0f);
        EXPECT_FALSE (meter.isClipLit (i));
    }
}

TEST_F (LevelMeterViewTest, aClickClearsTheClipIndicatorsOfThatMeterOnly)
{
    LevelMeterView other (&levels, LevelMeterView::output, onScreen);
    levels.setInput (4, 1.0f);
    // The other meter reads the output side, so copying the levels lets both meters latch their
    // clips.
    levels.output = levels.input;
    meter.updateLevels (0.0);
    other.updateLevels (0.0);
    levels.setInput (4, 0.0f);
    meter.setBounds (0, 0, 40, 100);
    auto scriptSawThePress = false;
    // A script handler on the meter. The test expects the click to clear the clips without passing
    // the press on to it.
    meter.setProperty ("onMouseDown", juce::var::NativeFunction ([&] (const juce::var::NativeFunctionArgs&)
    {
        scriptSawThePress = true;
        return juce::var();
    }));
    klvtest::DesktopInput input (meter);

    input.click ({ 20, 50 });

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE (meter.isClipLit (i));
        EXPECT_TRUE (other.isClipLit (i));
    }
    EXPECT_FALSE (scriptSawThePress);
}

TEST_F (LevelMeterViewTest, readsNoLevelsOffTheScreenAndAtOnceWhenBack)
{
    levels.setInput (2, 1.0f);
    // There is no updateLevels call here: the meter's own timer must take the reading while it is
    // on screen.
    klvtest::waitUntil ([&] { return meter.getDisplayLevelDb (1) == 0.0f; }, "the meter's first reading");

    onScreen.set (false);
    levels.setInput (2, 4.0f);
    // Messages run for a while, but the off-screen meter keeps its last reading.
    klvtest::pumpMessages (300);
    EXPECT_EQ (meter.getDisplayLevelDb (1), 0.0f) << "read while nobody could see it";

    onScreen.set (true);
    // Setting the state back to visible reads at once, and the +12 dB input is held at the +6 dB
    // ceiling.
    EXPECT_EQ (meter.getDisplayLevelDb (1), 6.0f) << "waited for the next tick";
}

TEST_F (LevelMeterViewTest, barsAreLaidOutByTheDrawMode)
{
    // 100 px wide, 6 channels at -24 dB: the bars' tops are half way down the bar area.
    struct Case { int mode; std::vector<int> barColumns, wellColumns, emptyColumns; };
    const Case cases[] = {
        { 0, { 0, 14, 16, 30, 80, 94 }, { 15, 31, 95, 99 }, {} },           // 15 wide, gap 1, from the left; the well spans all
        { 1, { 2, 16, 18, 82, 96 }, { 17, 97 }, { 0, 1, 99 } },              // the same, centred: x0 = 2
        { 2, { 0, 14, 17, 31, 84, 98 }, { 99 }, {} },                        // 94 / 6 wide, filling 0 to 100
    };

    // With the bar tops at row 54, row 90 falls inside each lit bar, row 40 lies above its top and
    // row 2 is on the clip indicator.
    levels.setInput (6, rmsOf (-24.0f));
    meter.updateLevels (0.0);
    meter.setBounds (0, 0, 100, 100);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // drawMode is set as a string here and as an int in the next test; both must select the
        // mode.
        meter.setProperty ("drawMode", juce::String (c.mode));
        const auto image = klvtest::render (meter);

        for (auto x : c.barColumns)
        {
            EXPECT_TRUE (isBar (image.getPixelAt (x, 90))) << x;
            EXPECT_EQ (image.getPixelAt (x, 40), well) << x;   // above the bar's top at 54
            EXPECT_EQ (image.getPixelAt (x, 2), well) << x;    // unlit clip indicator
        }

        for (auto x : c.wellColumns)
            EXPECT_EQ (image.getPixelAt (x, 90), well) << x;

        // Mode 1 centres the bars, so columns outside them are transparent rather than grey.
        for (auto x : c.emptyColumns)
            EXPECT_TRUE (image.getPixelAt (x, 90).isTransparent()) << x;
    }
}

TEST_F (LevelMeterViewTest, fewerPixelsThanChannelsShowTheLoudestInOneBar)
{
    // 24 channels across 20 columns in mode 2, with only channel 17 at 0 dB, yet every checked
    // column must show a full, clipped bar.
    levels.setInput (24, 0.0f);
    levels.input.set (17, 1.0f);
    meter.updateLevels (0.0);
    meter.setBounds (0, 0, 20, 100);
    meter.setProperty ("drawMode", 2);
    const auto image = klvtest::render (meter);

    for (int x : { 0, 10, 19 })
    {
        EXPECT_TRUE (isBar (image.getPixelAt (x, 50))) << x;   // 0 dB: the whole bar area
        EXPECT_NE (image.getPixelAt (x, 2), well) << x;         // the lit clip indicator
    }
}
