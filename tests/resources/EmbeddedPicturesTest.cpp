/*
 * Checks that every picture the views load is embedded at its expected size and with its expected
 * transparency. It also checks several pictures against the rules their use sets: the knob marks
 * must be upright and symmetric, each transcoding gauge must light one more seventh per order, and
 * each room background must place its front wall where the 3-D projection puts it.
 * picturesTheViewsLoad is the shared list walked by the first two tests, and each picture is
 * decoded afresh by embeddedPicture.
 */
#include "EmbeddedPicture.h"

#include <gtest/gtest.h>

#include <vector>

using klvtest::embeddedPicture;
using klvtest::inkIn;

namespace
{
// transparent must equal the decoded image's hasAlphaChannel. Transparent pictures must also have
// clear corners and some ink.
struct Picture
{
    juce::String name;
    int width, height;
    bool transparent;
};

/** Every picture a view loads, by its resource name, with its size in pixels. */
std::vector<Picture> picturesTheViewsLoad()
{
    std::vector<Picture> pictures {
        { "SkinLight_png", 2944, 1880, false },
        { "SkinDark_png", 2944, 1880, false },
        { "SkinLightAdvanced_png", 4020, 2438, false },
        { "SkinDarkAdvanced_png", 4020, 2438, false },
        { "AboutBG_png", 980, 978, true },
        { "Modal_png", 1232, 860, true },
        { "KnobIndicatorPink_png", 128, 128, true },
        { "KnobIndicatorGreen_png", 129, 128, true },
        { "KnobIndicatorYellow_png", 129, 128, true },
        { "KnobIndicatorPurple_png", 129, 128, true },
        { "LinkOn_png", 125, 125, true },
        { "LinkOff_png", 125, 125, true },
        { "SliderHandle_png", 33, 49, true },
        { "AttenHandlePink_png", 16, 16, true },
        { "AttenHandleBlue_png", 16, 16, true },
        { "handle_pan_png", 513, 513, true },
        { "LeftPanAreaAmbisonicImage_png", 512, 512, true },
        { "LeftPanAreaSpeaker_Upper_png", 64, 64, true },
        { "LeftPanAreaSpeaker_Middle_png", 64, 64, true },
        { "LeftPanAreaSpeaker_Lower_png", 64, 64, true },
        { "LeftPanAreaTopSpeaker_png", 64, 64, true },
        { "Headphone_png", 128, 128, true },
        { "RightPanArea_dark_png", 512, 512, false },
        { "RightPanArea_light_png", 512, 512, false },
        { "PackedChannelSources_png", 512, 512, true },
        { "packedSpeakers_png", 512, 512, true },
    };

    // There are seven gauge strips, one for each order from 1 to 7, each 464 by 64.
    for (int order = 1; order <= 7; ++order)
        pictures.push_back ({ "Transcode" + juce::String (order) + "_png", 464, 64, true });

    // There is one 64 by 64 disc per source label. These same resource names are the discs
    // AtlasPicturesTest compares against the packed atlas.
    for (auto label : { "L", "R", "C", "B", "Ls", "Rs", "SL", "SR", "LC", "RC", "BFL", "BFR", "BRL", "BRR", "TFL", "TFR", "TRL",
                        "TRR", "TBL", "TBR", "Top", "TFC", "TSL", "TSR", "TB", "BFC" })
        pictures.push_back ({ "ChannelSource_" + juce::String (label) + "_png", 64, 64, true });

    return pictures;
}

// Only the four corner pixels are looked at; any ink elsewhere near the edge goes unseen.
bool cornersAreClear (const juce::Image& image)
{
    const auto w = image.getWidth() - 1, h = image.getHeight() - 1;

    for (auto corner : { juce::Point<int> (0, 0), { w, 0 }, { 0, h }, { w, h } })
        if (image.getPixelAt (corner.x, corner.y).getAlpha() != 0)
            return false;

    return true;
}
} // namespace

TEST (EmbeddedPictures, everyPictureAViewLoadsIsEmbeddedAtItsSize)
{
    for (const auto& picture : picturesTheViewsLoad())
    {
        SCOPED_TRACE (picture.name);
        const auto image = embeddedPicture (picture.name);

        // ASSERT ends the test at the first picture that is missing, so the pictures after it go
        // unchecked.
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
    }
}

TEST (EmbeddedPictures, transparentPicturesAreClearAroundTheirShapeAndGroundsAreOpaque)
{
    for (const auto& picture : picturesTheViewsLoad())
    {
        SCOPED_TRACE (picture.name);
        const auto image = embeddedPicture (picture.name);

        // Opaque grounds must decode without an alpha channel at all, not merely with full alpha.
        EXPECT_EQ (image.hasAlphaChannel(), picture.transparent);

        if (picture.transparent)
        {
            EXPECT_TRUE (cornersAreClear (image));
            EXPECT_GT (inkIn (image, image.getBounds()), 0);
        }
    }
}

TEST (EmbeddedPictures, knobIndicatorsAreAMarkStraightUpAboutTheCentre)
{
    // The knob turns the picture about its centre from the upright position: the mark
    // must lie in the upper half and be its own mirror image.
    for (auto name : { "KnobIndicatorPink_png", "KnobIndicatorGreen_png", "KnobIndicatorYellow_png", "KnobIndicatorPurple_png" })
    {
        SCOPED_TRACE (name);
        const auto image = embeddedPicture (name);
        const auto w = image.getWidth(), h = image.getHeight();

        // With h = 128, rows 0 to 63 must hold ink and rows 64 to 127 none; the expression h - h /
        // 2 also covers the extra row when h is odd.
        EXPECT_GT (inkIn (image, { 0, 0, w, h / 2 }), 0);
        EXPECT_EQ (inkIn (image, { 0, h / 2, w, h - h / 2 }), 0);

        auto largestDifference = 0;

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                largestDifference = juce::jmax (largestDifference, std::abs (image.getPixelAt (x, y).getAlpha() - image.getPixelAt (w - 1 - x, y).getAlpha()));

        // A difference of one alpha step is tolerated.
        EXPECT_LE (largestDifference, 1);
    }
}

TEST (EmbeddedPictures, transcodingGaugesLightOneMoreStepPerOrder)
{
    // Each order's picture differs from the one before it, and only over one seventh of
    // the strip: the step that lights up.
    for (int order = 2; order <= 7; ++order)
    {
        SCOPED_TRACE (order);
        const auto lower = embeddedPicture ("Transcode" + juce::String (order - 1) + "_png");
        const auto higher = embeddedPicture ("Transcode" + juce::String (order) + "_png");
        auto changedOutsideTheStep = 0, changedInTheStep = 0;

        for (int y = 0; y < lower.getHeight(); ++y)
            for (int x = 0; x < lower.getWidth(); ++x)
                if (lower.getPixelAt (x, y) != higher.getPixelAt (x, y))
                    ++(x * 7 / lower.getWidth() == order - 1 ? changedInTheStep : changedOutsideTheStep);

        EXPECT_GT (changedInTheStep, 0);
        EXPECT_EQ (changedOutsideTheStep, 0);
    }
}

TEST (EmbeddedPictures, roomBackgroundsFollowTheRenderersProjection)
{
    // The front wall of the room, where the 3-D view's frustum puts it: [0.2108, 0.7892]
    // of the picture both ways. Along a row and a column through the wall, the wall's own
    // tone (grid lines aside) must start and end there.
    for (auto name : { "RightPanArea_light_png", "RightPanArea_dark_png" })
    {
        SCOPED_TRACE (name);
        const auto image = embeddedPicture (name);
        const auto size = image.getWidth();
        // The sample point lies at 0.55 of the size, inside the wall span: for 512 that is pixel
        // 282, and its colour is taken as the wall's tone.
        const auto across = juce::roundToInt (size * 0.55);
        const auto wallTone = image.getPixelAt (across, across);

        const auto extent = [&] (bool horizontal)
        {
            // The extent runs from the first matching pixel to the last, so any grid lines between
            // them are included.
            auto first = size, last = -1;

            for (int i = 0; i < size; ++i)
                if ((horizontal ? image.getPixelAt (i, across) : image.getPixelAt (across, i)) == wallTone)
                {
                    first = juce::jmin (first, i);
                    last = i;
                }

            return juce::Range<int> (first, last + 1);
        };

        for (auto horizontal : { true, false })
        {
            const auto wall = extent (horizontal);
            // Both ends must lie within 3 pixels of the projection's values, which for 512 are
            // about 107.9 and 404.1.
            EXPECT_NEAR (wall.getStart(), size * 0.2108, 3.0);
            EXPECT_NEAR (wall.getEnd(), size * 0.7892, 3.0);
        }
    }
}
