/*
 * Draws a picture of known pixels into a window filled with a background colour through
 * juce::Graphics and checks each pixel that comes out. Every opaque pixel must come out exactly as
 * in the picture, even in a row that also holds the translucent one, while the translucent pixel
 * must match the background blended with it. The pixels just outside the drawn area must stay
 * background.
 */
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // Fully opaque, so blending a translucent pixel onto it yields an opaque result, which the
    // alpha check of 255 relies on.
    const auto background = juce::Colour (0xff204060);

    /** Opaque pixels of their own colours, one of them translucent when asked. */
    juce::Image picture (int width, int height, std::optional<juce::Point<int>> translucent)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (30 * x), (juce::uint8) (250 - 40 * y), (juce::uint8) (x * y)));

        if (translucent.has_value())
            image.setPixelAt (translucent->x, translucent->y, juce::Colour (0x80ff0000));

        return image;
    }
}

// Opaque rows are copied rather than blended: every row with a translucent pixel anywhere in
// what is drawn must still be blended, and only its translucent pixel may differ from the picture.
TEST (OpaqueDrawing, opaqueRowsComeOutAsTheyAreAndARowWithATranslucentPixelIsBlended)
{
    // Besides no translucent pixel at all, one at the left edge, one in the middle, one at the
    // right edge, and one in a picture a single pixel wide.
    const struct { int width; std::optional<juce::Point<int>> translucent; } cases[] {
        { 7, std::nullopt },
        { 7, juce::Point<int> (0, 1) },
        { 7, juce::Point<int> (3, 2) },
        { 7, juce::Point<int> (6, 0) },
        { 1, juce::Point<int> (0, 3) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, translucent at "
                      + (c.translucent.has_value() ? c.translucent->toString() : juce::String ("none")));
        const auto drawn = picture (c.width, 4, c.translucent);
        // The picture is drawn at (2, 1) into a window four pixels wider and two taller, leaving
        // background on every side.
        juce::Image window (juce::Image::ARGB, c.width + 4, 6, false);
        window.clear (window.getBounds(), background);

        {
            juce::Graphics g (window);
            g.drawImageAt (drawn, 2, 1);
        }

        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
            {
                const auto pixel = window.getPixelAt (x + 2, y + 1);

                if (c.translucent == juce::Point<int> (x, y))
                {
                    const auto blended = background.overlaidWith (drawn.getPixelAt (x, y));
                    // Blending may round differently from Colour::overlaidWith, so each channel is
                    // allowed to differ by 1.
                    EXPECT_NEAR (pixel.getRed(), blended.getRed(), 1);
                    EXPECT_NEAR (pixel.getGreen(), blended.getGreen(), 1);
                    EXPECT_NEAR (pixel.getBlue(), blended.getBlue(), 1);
                    EXPECT_EQ (pixel.getAlpha(), 255);
                }
                else
                {
                    EXPECT_EQ (pixel.getARGB(), drawn.getPixelAt (x, y).getARGB()) << x << ", " << y;
                }
            }

        // (1, 1) is just left of the picture's first row and (width + 2, 4) just right of its
        // last, since the picture covers columns 2 to width + 1 and rows 1 to 4.
        EXPECT_EQ (window.getPixelAt (1, 1).getARGB(), background.getARGB());
        EXPECT_EQ (window.getPixelAt (c.width + 2, 4).getARGB(), background.getARGB());
    }
}
