#include "support/editor/ValueViewFixture.h"
#include "support/editor/WaitUntil.h"
#include "core/ConfigStateIds.h"
#include "editor/shell/AboutBGView.h"
#include "editor/shell/BackgroundImageView.h"
#include "editor/shell/ModalView.h"
#include "trellis/Rendering.h"

#include <EditorData.h>

#include <atomic>

using namespace tessaline;

namespace
{
    const juce::Rectangle<int> displayPixels { 1920, 1080 };

    BackgroundImageView::DisplayPixelsLookup aDisplayOf (juce::Rectangle<int> pixels)
    {
        return [pixels] (juce::Rectangle<int>) { return pixels; };
    }

    juce::ValueTree settings (bool isDark, bool isAdvanced)
    {
        juce::ValueTree tree ("ConfigState");
        tree.setProperty (ConfigStateIds::isAdvanced(), isAdvanced, nullptr);
        tree.setProperty (ConfigStateIds::isDark(), isDark, nullptr);
        return tree;
    }

    /** The skin stretched to the size, decoded on its own. */
    juce::Image expectedSkin (const char* data, int size, int width, int height)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size).rescaled (width, height, juce::Graphics::highResamplingQuality);
    }

    /** The mean colour of a block of pixels. */
    juce::Colour meanOf (const juce::Image& image, juce::Rectangle<int> block)
    {
        float red = 0.0f, green = 0.0f, blue = 0.0f;

        for (int y = block.getY(); y < block.getBottom(); ++y)
            for (int x = block.getX(); x < block.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                red += c.getFloatRed();
                green += c.getFloatGreen();
                blue += c.getFloatBlue();
            }

        const auto n = (float) (block.getWidth() * block.getHeight());
        return juce::Colour::fromFloatRGBA (red / n, green / n, blue / n, 1.0f);
    }

    /** The same picture, block by block, give or take where resampling puts a thin line; the
        skins differ from each other by far more. */
    void expectSamePicture (const juce::Image& actual, const juce::Image& expected)
    {
        ASSERT_EQ (actual.getBounds(), expected.getBounds());
        constexpr int block = 10, tolerance = 24;

        for (int y = 0; y + block <= expected.getHeight(); y += block)
            for (int x = 0; x + block <= expected.getWidth(); x += block)
            {
                const auto a = meanOf (actual, { x, y, block, block }), e = meanOf (expected, { x, y, block, block });
                ASSERT_NEAR (a.getRed(), e.getRed(), tolerance) << x << ", " << y;
                ASSERT_NEAR (a.getGreen(), e.getGreen(), tolerance) << x << ", " << y;
                ASSERT_NEAR (a.getBlue(), e.getBlue(), tolerance) << x << ", " << y;
            }
    }

    /** The view painted at a scale, as a host on a high-density display paints it. */
    juce::Image renderAtScale (juce::Component& view, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (view.getWidth() * scale), juce::roundToInt (view.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        view.paintEntireComponent (g, false);
        return image;
    }
}

TEST (BackgroundImageView, showsTheSkinOfTheSettingsStretched)
{
    const struct { bool dark, advanced; const char* data; int size; } cases[] = {
        { false, false, EditorData::SkinLight_png, EditorData::SkinLight_pngSize },
        { false, true, EditorData::SkinLightAdvanced_png, EditorData::SkinLightAdvanced_pngSize },
        { true, false, EditorData::SkinDark_png, EditorData::SkinDark_pngSize },
        { true, true, EditorData::SkinDarkAdvanced_png, EditorData::SkinDarkAdvanced_pngSize },
    };

    auto configState = settings (false, false);
    BackgroundImageView view (configState, aDisplayOf (displayPixels));
    view.setBounds (0, 0, 160, 60);   // not the skins' proportions

    for (const auto& c : cases)
    {
        configState.setProperty (ConfigStateIds::isDark(), c.dark, nullptr);
        configState.setProperty (ConfigStateIds::isAdvanced(), c.advanced, nullptr);
        SCOPED_TRACE (juce::String (c.dark ? "dark" : "light") + (c.advanced ? " advanced" : " basic"));
        expectSamePicture (klvtest::render (view), expectedSkin (c.data, c.size, 160, 60));

        // The view tells the framework it is opaque, which holds only for a skin without alpha.
        EXPECT_FALSE (juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size).hasAlphaChannel());
    }
}

TEST (BackgroundImageView, decodesASkinOnceForEverySizeItsDisplayAllowsAndKeepsNoMorePixelsThanThat)
{
    // The window's sizes in a live resize, at the scales of high-density displays too.
    const struct { int width, height; float scale; } sizes[] = {
        { 1030, 658, 1.0f }, { 1343, 858, 1.0f }, { 1667, 1065, 1.0f }, { 1100, 703, 1.0f },
        { 515, 329, 2.0f }, { 686, 438, 1.5f }, { 1030, 658, 1.0f },
    };

    auto configState = settings (false, false);
    BackgroundImageView view (configState, aDisplayOf (displayPixels));

    for (const auto isDark : { false, true })
    {
        SCOPED_TRACE (isDark ? "dark" : "light");
        configState.setProperty (ConfigStateIds::isDark(), isDark, nullptr);
        const juce::ImagePixelData* decoded = nullptr;

        for (const auto& s : sizes)
        {
            SCOPED_TRACE (juce::String (s.width) + " x " + juce::String (s.height) + " at " + juce::String (s.scale));
            view.setBounds (0, 0, s.width, s.height);
            renderAtScale (view, s.scale);

            if (decoded == nullptr)
                decoded = view.getKeptSkin().getPixelData();

            EXPECT_EQ (view.getKeptSkin().getPixelData(), decoded) << "decoded again";
            const juce::Rectangle<int> pixels (juce::roundToInt (s.width * s.scale), juce::roundToInt (s.height * s.scale));
            klvtest::waitUntil ([&] { return view.getDrawnSkin().getBounds() == pixels; }, "the skin rescaled to " + pixels.toString());
        }

        // The skin fits the display in its proportions: 2944 x 1880 shrunk to 1080 pixels high.
        EXPECT_EQ (view.getKeptSkin().getBounds(), juce::Rectangle<int> (1691, 1080));
    }
}

TEST (BackgroundImageView, aNewSizeIsDrawnAtOnceAndMadeCrispOffTheMessageThread)
{
    auto configState = settings (false, false);
    BackgroundImageView view (configState, aDisplayOf (displayPixels));
    view.setBounds (0, 0, 515, 329);
    klvtest::render (view);
    const auto crispAtFirstSize = view.getDrawnSkin();

    // A step of a live resize: the picture is there at once, coarse, and no rescale held the
    // message thread; the worker's copy then makes it crisp.
    view.setBounds (0, 0, 600, 383);
    const auto coarse = klvtest::render (view);
    EXPECT_EQ (view.getDrawnSkin(), crispAtFirstSize);

    const auto crisp = view.getKeptSkin().rescaled (600, 383, juce::Graphics::highResamplingQuality);
    expectSamePicture (coarse, crisp);
    klvtest::waitUntil ([&] { return view.getDrawnSkin().getBounds() == crisp.getBounds(); }, "the crisp skin");

    const auto drawn = klvtest::render (view);
    const juce::Image::BitmapData drawnPixels (drawn, juce::Image::BitmapData::readOnly), crispPixels (crisp, juce::Image::BitmapData::readOnly);

    // Not the last row or column: there the framework's resampling reads past the source, and
    // two rescales in one process can differ.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (300, 190), juce::Point<int> (598, 381), juce::Point<int> (123, 45) })
        EXPECT_EQ (drawnPixels.getPixelColour (p.x, p.y).getARGB(), crispPixels.getPixelColour (p.x, p.y).getARGB()) << p.toString();
}

TEST (BackgroundImageView, theStepsOfALiveResizeCoverTheViewAtTheHostsScale)
{
    // The coarse picture is stretched in physical pixels and must fill the view as the crisp
    // one does, at the scales of high-density displays too.
    for (const auto scale : { 1.0f, 1.25f, 2.0f })
    {
        SCOPED_TRACE (scale);
        auto configState = settings (true, true);
        BackgroundImageView view (configState, aDisplayOf (displayPixels));
        view.setBounds (0, 0, 700, 424);
        renderAtScale (view, scale);

        for (const auto width : { 760, 820, 731 })
        {
            const auto height = juce::roundToInt (width * 424.0 / 700.0);
            view.setBounds (0, 0, width, height);
            const auto coarse = renderAtScale (view, scale);
            expectSamePicture (coarse, view.getKeptSkin().rescaled (coarse.getWidth(), coarse.getHeight(), juce::Graphics::highResamplingQuality));

            // Drawn in bands of rows: none left a row out, or a column at the right.
            const juce::Image::BitmapData drawn (coarse, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < coarse.getHeight(); ++y)
                for (int x = 0; x < coarse.getWidth(); ++x)
                    ASSERT_EQ (drawn.getPixelColour (x, y).getAlpha(), 255) << x << ", " << y << " in " << width << " x " << height;
        }
    }
}

TEST (BackgroundImageView, goesWhileItsSkinIsRescaled)
{
    // An editor closed in the middle of a live resize: the worker's copy reaches nobody.
    for (int i = 0; i < 20; ++i)
    {
        auto configState = settings (true, true);
        auto view = std::make_unique<BackgroundImageView> (configState, aDisplayOf (displayPixels));
        view->setBounds (0, 0, 700, 424);
        klvtest::render (*view);
        view->setBounds (0, 0, 900 + i, 545);
        klvtest::render (*view);
        klvtest::pumpMessages (i * 10);   // before the size holds, or while the worker rescales
        view.reset();
    }

    EXPECT_TRUE (klvtest::runPostedMessages());
}

TEST (BackgroundImageView, aViewLargerThanItsDisplayDecodesItsSkinAgainToCoverIt)
{
    // Hosts on a display smaller than the layout, or with a window across two displays.
    const struct { juce::Rectangle<int> display, view, kept; } cases[] = {
        { { 800, 450 }, { 1030, 658 }, { 1030, 658 } },
        { { 1920, 1080 }, { 2000, 1277 }, { 2000, 1277 } },
        { {}, { 1030, 658 }, { 1030, 658 } },                    // no display
        { { 5120, 2880 }, { 1030, 658 }, { 2944, 1880 } },       // never more than the skin holds
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.display.toString() + ", view " + c.view.toString());
        auto configState = settings (false, false);
        BackgroundImageView view (configState, aDisplayOf (c.display));
        view.setBounds (c.view);
        klvtest::render (view);
        EXPECT_EQ (view.getKeptSkin().getBounds(), c.kept);
    }
}

TEST (BackgroundImageView, aRestoredTreeRepaintsWithItsSettings)
{
    auto configState = settings (false, false);
    BackgroundImageView view (configState, aDisplayOf (displayPixels));
    view.setBounds (0, 0, 103, 66);
    view.setVisible (true);
    juce::Image image (juce::Image::ARGB, 103, 66, true);
    juce::Graphics g (image);
    view.paintEntireComponent (g, false);

    configState = settings (true, false);   // a state restore replaces the tree
    view.paintEntireComponent (g, false);
    expectSamePicture (image, expectedSkin (EditorData::SkinDark_png, EditorData::SkinDark_pngSize, 103, 66));
}

TEST (AboutBGView, showsItsImageStretched)
{
    AboutBGView view;
    view.setBounds (0, 0, 98, 49);
    const auto image = klvtest::render (view);
    const auto expected = expectedSkin (EditorData::AboutBG_png, EditorData::AboutBG_pngSize, 98, 49);

    for (const auto& p : { juce::Point<int> (49, 24), juce::Point<int> (10, 10), juce::Point<int> (90, 40) })
    {
        const auto a = image.getPixelAt (p.x, p.y), e = expected.getPixelAt (p.x, p.y);
        EXPECT_NEAR (a.getRed(), e.getRed(), 12) << p.toString();
        EXPECT_NEAR (a.getGreen(), e.getGreen(), 12) << p.toString();
        EXPECT_NEAR (a.getBlue(), e.getBlue(), 12) << p.toString();
    }
}
