/*
 * Checks the background views against skins decoded and rescaled here on their own, without the
 * view's drawing. BackgroundImageView must pick one of four skins from the isDark and isAdvanced
 * flags of the settings tree it is built on. It must stretch that skin to its bounds, and it must
 * follow a new tree assigned to the variable it was built on. AboutBGView must stretch its single
 * image. Pixels are compared on a coarse grid or at a few points, not one by one.
 */
#include "ValueViewFixture.h"
#include "core/ConfigStateIds.h"
#include "editor/AboutBGView.h"
#include "editor/BackgroundImageView.h"
#include "editor/ModalView.h"
#include "trellis/Rendering.h"

#include <EditorData.h>

#include <atomic>

using namespace tessaline;

namespace
{
    // Builds a new tree holding only the two flags that choose the skin, so assigning its result
    // replaces a tree rather than editing it.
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
        // Decodes the embedded bytes afresh and stretches them to exactly width by height,
        // ignoring the aspect ratio, at the resampling quality the view's drawing has to match.
        return juce::ImageFileFormat::loadFrom (data, (size_t) size).rescaled (width, height, juce::Graphics::highResamplingQuality);
    }

    void expectSameImage (const juce::Image& actual, const juce::Image& expected)
    {
        // The bounds must agree first, because the pixels are then read at the same coordinates in
        // both images.
        ASSERT_EQ (actual.getBounds(), expected.getBounds());

        // Samples every seventh pixel each way, 23 by 9 samples for 160 by 60, and demands exact
        // ARGB equality; ASSERT stops at the first mismatch, and the streamed coordinates name it.
        for (int y = 0; y < expected.getHeight(); y += 7)
            for (int x = 0; x < expected.getWidth(); x += 7)
                ASSERT_EQ (actual.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}

TEST (BackgroundImageView, showsTheSkinOfTheSettingsStretchedAndKeepsOnlyThatOneAtTheSizeDrawn)
{
    // Each combination of the two flags, with the embedded skin it must select.
    const struct { bool dark, advanced; const char* data; int size; } cases[] = {
        { false, false, EditorData::SkinLight_png, EditorData::SkinLight_pngSize },
        { false, true, EditorData::SkinLightAdvanced_png, EditorData::SkinLightAdvanced_pngSize },
        { true, false, EditorData::SkinDark_png, EditorData::SkinDark_pngSize },
        { true, true, EditorData::SkinDarkAdvanced_png, EditorData::SkinDarkAdvanced_pngSize },
    };

    // The view is built once and its flags are changed in place, so each case also shows that a
    // property change alone switches the skin.
    auto configState = settings (false, false);
    BackgroundImageView view (configState);
    view.setBounds (0, 0, 160, 60);   // not the skins' proportions

    for (const auto& c : cases)
    {
        configState.setProperty (ConfigStateIds::isDark(), c.dark, nullptr);
        configState.setProperty (ConfigStateIds::isAdvanced(), c.advanced, nullptr);
        SCOPED_TRACE (juce::String (c.dark ? "dark" : "light") + (c.advanced ? " advanced" : " basic"));
        expectSameImage (klvtest::render (view), expectedSkin (c.data, c.size, 160, 60));
        // The skin the view keeps matches its local bounds, so it holds the copy rescaled for this
        // size rather than the decoded original.
        EXPECT_EQ (view.getDrawnSkin().getBounds(), view.getLocalBounds());
    }
}

TEST (BackgroundImageView, aRestoredTreeRepaintsWithItsSettings)
{
    auto configState = settings (false, false);
    BackgroundImageView view (configState);
    view.setBounds (0, 0, 103, 66);
    view.setVisible (true);
    juce::Image image (juce::Image::ARGB, 103, 66, true);
    juce::Graphics g (image);
    view.paintEntireComponent (g, false);   // through the view's cached image

    configState = settings (true, false);   // a state restore replaces the tree
    // Painting again into the same image must now give the dark skin, so the cached drawing must
    // not outlive the replaced tree.
    view.paintEntireComponent (g, false);
    expectSameImage (image, expectedSkin (EditorData::SkinDark_png, EditorData::SkinDark_pngSize, 103, 66));
}

TEST (AboutBGView, showsItsImageStretched)
{
    AboutBGView view;
    view.setBounds (0, 0, 98, 49);
    const auto image = klvtest::render (view);
    const auto expected = expectedSkin (EditorData::AboutBG_png, EditorData::AboutBG_pngSize, 98, 49);

    // Checks the centre and two points near opposite corners, with a tolerance of 12 per channel,
    // so small resampling differences pass but a wrong or unstretched picture does not.
    for (const auto& p : { juce::Point<int> (49, 24), juce::Point<int> (10, 10), juce::Point<int> (90, 40) })
    {
        const auto a = image.getPixelAt (p.x, p.y), e = expected.getPixelAt (p.x, p.y);
        EXPECT_NEAR (a.getRed(), e.getRed(), 12) << p.toString();
        EXPECT_NEAR (a.getGreen(), e.getGreen(), 12) << p.toString();
        EXPECT_NEAR (a.getBlue(), e.getBlue(), 12) << p.toString();
    }
}
