#include "editor/shell/NearestStretch.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace
{
    /** Every pixel of its own colour, red, green and blue apart, so that a pixel taken from the
        wrong place or with its channels mixed up shows. */
    juce::Image colouredPicture (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image picture (format, width, height, false);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (10 + 20 * x), (juce::uint8) (200 - 15 * y), (juce::uint8) (5 * x + 7 * y)));

        return picture;
    }
}

TEST (NearestStretch, eachPixelIsTheSourcesNearestOpaqueAndOnlyTheRowsAskedForAreWritten)
{
    // RGB rows with padding after their last pixel and without it (four pixels fill twelve
    // bytes), ARGB, shrunk, grown and kept, whole and a band of rows.
    const struct { juce::Image::PixelFormat format; int width, height; juce::Point<int> size; juce::Range<int> rows; } cases[] {
        { juce::Image::RGB, 5, 3, { 10, 6 }, { 0, 6 } },
        { juce::Image::RGB, 4, 3, { 2, 3 }, { 0, 3 } },
        { juce::Image::RGB, 4, 4, { 4, 4 }, { 1, 3 } },
        { juce::Image::RGB, 9, 7, { 3, 2 }, { 1, 2 } },
        { juce::Image::ARGB, 6, 4, { 3, 8 }, { 5, 8 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.format == juce::Image::RGB ? "RGB " : "ARGB ") + juce::String (c.width) + " x "
                      + juce::String (c.height) + " to " + c.size.toString() + ", rows " + juce::String (c.rows.getStart())
                      + " to " + juce::String (c.rows.getEnd()));
        const auto source = colouredPicture (c.format, c.width, c.height);
        juce::Image destination (juce::Image::ARGB, c.size.x, 9, true);
        stretchNearest (source, c.size, c.rows, destination);

        for (int y = 0; y < destination.getHeight(); ++y)
            for (int x = 0; x < destination.getWidth(); ++x)
            {
                const auto drawn = destination.getPixelAt (x, y);

                if (y >= c.rows.getLength())
                {
                    EXPECT_EQ (drawn.getARGB(), 0u) << x << ", " << y;
                    continue;
                }

                // The source pixel whose centre is nearest to the centre of the stretched one.
                const auto row = c.rows.getStart() + y;
                const auto from = source.getPixelAt ((int) ((x + 0.5) * c.width / c.size.x), (int) ((row + 0.5) * c.height / c.size.y));
                EXPECT_EQ (drawn.getARGB(), from.withAlpha ((juce::uint8) 255).getARGB()) << x << ", " << row;
            }
    }
}
