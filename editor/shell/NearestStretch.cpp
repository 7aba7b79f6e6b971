#include "editor/shell/NearestStretch.h"

#include <cstring>
#include <vector>

namespace tessaline
{

namespace
{
    template <typename ReadOpaquePixel>
    void stretchAlongColumns (const juce::Image::BitmapData& from, juce::Point<int> size, juce::Range<int> rows,
                              juce::Image& destination, ReadOpaquePixel readOpaque)
    {
        juce::Image::BitmapData to (destination, 0, 0, size.x, rows.getLength(), juce::Image::BitmapData::writeOnly);
        std::vector<int> columns ((size_t) size.x);

        for (int x = 0; x < size.x; ++x)
            columns[(size_t) x] = (int) ((2 * (juce::int64) x + 1) * from.width / (2 * size.x)) * from.pixelStride;

        for (auto y = rows.getStart(); y < rows.getEnd(); ++y)
        {
            const auto* sourceRow = from.getLinePointer ((int) ((2 * (juce::int64) y + 1) * from.height / (2 * size.y)));
            auto* pixel = reinterpret_cast<juce::uint32*> (to.getLinePointer (y - rows.getStart()));

            for (const auto column : columns)
                *pixel++ = readOpaque (sourceRow + column);
        }
    }
}

void stretchNearest (const juce::Image& source, juce::Point<int> size, juce::Range<int> rows, juce::Image& destination)
{
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);

    if (source.getFormat() != juce::Image::RGB)
        return stretchAlongColumns (from, size, rows, destination, [] (const juce::uint8* p)
                                    { return reinterpret_cast<const juce::PixelARGB*> (p)->getNativeARGB(); });

   #if JUCE_LITTLE_ENDIAN && ! JUCE_ANDROID
    // The skins decode without alpha. The framework keeps such a pixel as blue, green, red:
    // four bytes read at it hold it, with the next pixel's blue where the alpha goes, at
    // half the cost of reading its bytes one by one. The last pixel of a row may be read so
    // only where the row has padding after it.
    if (from.lineStride > from.width * from.pixelStride)
        return stretchAlongColumns (from, size, rows, destination, [] (const juce::uint8* p)
                                    {
                                        juce::uint32 blueGreenRed;
                                        std::memcpy (&blueGreenRed, p, sizeof (blueGreenRed));
                                        return blueGreenRed | 0xff000000u;
                                    });
   #endif

    stretchAlongColumns (from, size, rows, destination, [] (const juce::uint8* p)
                         { return reinterpret_cast<const juce::PixelRGB*> (p)->getNativeARGB(); });
}

} // namespace tessaline
