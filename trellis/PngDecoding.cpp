/*
 * Decodes PNG bytes with libpng's simplified API into a framework image. The header is read first,
 * then the whole picture is expanded into a buffer of 8-bit RGBA. Each pixel is then copied into
 * an ARGB image and premultiplied. If either libpng step fails, the result is a null image.
 */
#include "trellis/PngDecoding.h"

#include <png.h>

#include <vector>

namespace trellis
{

juce::Image decodePng (const void* data, size_t numBytes)
{
    // libpng's simplified reader keeps its error jumps to itself, reports failure and
    // releases its state on every return.
    png_image png {};
    png.version = PNG_IMAGE_VERSION;

    if (! png_image_begin_read_from_memory (&png, data, numBytes))
        return {};

    png.format = PNG_FORMAT_RGBA;
    // The size follows the RGBA format set just above, 4 bytes per pixel in packed rows (the
    // stride 0 below), so a 2×3 picture needs 24 bytes.
    std::vector<png_byte> rgba (PNG_IMAGE_SIZE (png));

    if (! png_image_finish_read (&png, nullptr, rgba.data(), 0, nullptr))
        return {};

    const auto width = (int) png.width;
    const auto height = (int) png.height;
    juce::Image image (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto* source = rgba.data();

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x, source += 4)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            // The buffer order is R, G, B, A, so source[3] is alpha: half-transparent red
            // (255,0,0,128) becomes ARGB (128,255,0,0), then premultiplied to about (128,128,0,0).
            pixel->setARGB (source[3], source[0], source[1], source[2]);
            pixel->premultiply();
        }
    }

    return image;
}

} // namespace trellis
