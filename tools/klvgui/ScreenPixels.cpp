/*
 * Reads the screen through a private Xlib connection. capture copies an area into an RGB image,
 * anyDrawnIn samples an 8×8 grid of single pixels, and findFocus walks up the window tree from the
 * focused window. Raw pixels become colours through the image's channel masks. ColourCondition and
 * countDiffering then judge captured images with a per-channel tolerance.
 */
#include "klvgui/ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace tessaline::gui
{

namespace
{
    constexpr int gridSize = 8;

    /** The channel of a pixel that a mask of the visual selects, on a scale of 0 to 255. */
    juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
    {
        // A zero mask has no set bit for the loop below to find, so that channel reads as 0.
        if (mask == 0)
            return 0;

        auto shift = 0;

        // The shift moves to the mask's lowest set bit.
        while (((mask >> shift) & 1u) == 0)
            ++shift;

        // The channel is scaled to 0–255 by the mask's full range: for mask 0xf800 the shift is 11
        // and the range is 31, so a channel value of 16 gives 16*255/31 = 131.
        return (juce::uint8) (((pixel & mask) >> shift) * 255u / (mask >> shift));
    }
}

struct ScreenPixels::Connection
{
    // The constructor checks this connection for null and throws when there is none.
    Display* display = XOpenDisplay (nullptr);
    ~Connection() { if (display != nullptr) XCloseDisplay (display); }
};

ScreenPixels::ScreenPixels()
    : connection (std::make_unique<Connection>())
{
    if (connection->display == nullptr)
        throw std::runtime_error ("no X display to open the editor on (is DISPLAY set?)");
}

ScreenPixels::~ScreenPixels() = default;

void ScreenPixels::sync() const
{
    // False keeps the events already queued on this connection.
    XSync (connection->display, False);
}

ScreenPixels::Focus ScreenPixels::findFocus (unsigned long window, unsigned long container) const
{
    auto* display = connection->display;
    Window focused = None;
    int revertTo = 0;
    XGetInputFocus (display, &focused, &revertTo);

    // Up from the focused window: through the container means inside an embedded window.
    for (Window w = focused, below = None; w != None && w != PointerRoot;)
    {
        if (w == container)
            return below != None ? Focus::embedded : Focus::window;

        if (w == window)
            return Focus::window;

        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;

        // When the tree cannot be read, the walk stops and the result is elsewhere.
        if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
            break;

        if (children != nullptr)
            XFree (children);

        below = w;
        w = parent;
    }

    return Focus::elsewhere;
}

juce::Image ScreenPixels::capture (juce::Rectangle<int> screenArea) const
{
    // The image starts cleared to black, so it is returned black when XGetImage fails, as it does
    // for an area reaching off the screen.
    juce::Image pixels (juce::Image::RGB, screenArea.getWidth(), screenArea.getHeight(), true);
    auto* display = connection->display;
    auto* image = XGetImage (display, DefaultRootWindow (display), screenArea.getX(), screenArea.getY(),
                             (unsigned int) screenArea.getWidth(), (unsigned int) screenArea.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return pixels;

    for (int y = 0; y < screenArea.getHeight(); ++y)
    {
        for (int x = 0; x < screenArea.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            pixels.setPixelAt (x, y, juce::Colour (channelOf (pixel, image->red_mask), channelOf (pixel, image->green_mask),
                                                   channelOf (pixel, image->blue_mask)));
        }
    }

    XDestroyImage (image);
    return pixels;
}

bool ScreenPixels::anyDrawnIn (int x, int y, int width, int height) const
{
    auto* display = connection->display;
    const auto root = DefaultRootWindow (display);

    for (int row = 0; row < gridSize; ++row)
    {
        for (int column = 0; column < gridSize; ++column)
        {
            // Each sample sits at the centre of its grid cell: for a width of 160, column 0 is at
            // x+10 and column 7 is at x+150.
            const auto px = x + (2 * column + 1) * width / (2 * gridSize);
            const auto py = y + (2 * row + 1) * height / (2 * gridSize);
            auto* image = XGetImage (display, root, px, py, 1, 1, AllPlanes, ZPixmap);

            // A point that cannot be read is skipped rather than counted as drawn.
            if (image == nullptr)
                continue;

            const auto pixel = XGetPixel (image, 0, 0);
            XDestroyImage (image);

            // The raw pixel value is compared, so only a pixel of value 0 counts as black.
            if (pixel != 0)
                return true;
        }
    }

    return false;
}

bool ColourCondition::isValid (const juce::String& text)
{
    const auto hex = text.trimCharactersAtStart ("!");
    // At most one leading "!" and exactly six hex digits are accepted, so "!!ff0000" and "fff"
    // fail.
    return text.length() - hex.length() <= 1 && hex.length() == 6 && hex.containsOnly ("0123456789abcdefABCDEF");
}

ColourCondition::ColourCondition (const juce::String& text)
    : negated (text.startsWithChar ('!')),
      colour ((juce::uint32) (0xff000000u | (juce::uint32) text.trimCharactersAtStart ("!").getHexValue32()))
{
}

bool ColourCondition::isNear (juce::Colour a, juce::Colour b)
{
    // The test is inclusive: channels exactly 16 apart still count as near.
    const auto near = [] (juce::uint8 u, juce::uint8 v) { return std::abs ((int) u - (int) v) <= tolerance; };
    return near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
}

int ColourCondition::countShowing (const juce::Image& seen) const
{
    int count = 0;

    for (int y = 0; y < seen.getHeight(); ++y)
        for (int x = 0; x < seen.getWidth(); ++x)
            count += isNear (seen.getPixelAt (x, y), colour) ? 1 : 0;

    return count;
}

bool ColourCondition::isMetBy (const juce::Image& seen) const
{
    // When negated, the condition is met only if no pixel shows the colour.
    return (countShowing (seen) > 0) != negated;
}

int countDiffering (const juce::Image& before, const juce::Image& after)
{
    // Matching bounds are checked only by the debug assertion.
    jassert (before.getBounds() == after.getBounds());
    int count = 0;

    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            count += ColourCondition::isNear (before.getPixelAt (x, y), after.getPixelAt (x, y)) ? 0 : 1;

    return count;
}

} // namespace tessaline::gui
