#include "editor/shell/BackgroundImageView.h"

#include "editor/shell/ConfigSettings.h"
#include "editor/shell/NearestStretch.h"

#include <EditorData.h>

namespace tessaline
{

namespace
{
    struct Skin { const char* data; int size; };

    Skin skinFor (bool isDark, bool isAdvanced)
    {
        if (isDark)
            return isAdvanced ? Skin { EditorData::SkinDarkAdvanced_png, EditorData::SkinDarkAdvanced_pngSize }
                              : Skin { EditorData::SkinDark_png, EditorData::SkinDark_pngSize };

        return isAdvanced ? Skin { EditorData::SkinLightAdvanced_png, EditorData::SkinLightAdvanced_pngSize }
                          : Skin { EditorData::SkinLight_png, EditorData::SkinLight_pngSize };
    }

    constexpr int crispAfterMilliseconds = 100;
    constexpr int coarseBandRows = 64;

    bool covers (const juce::Image& image, juce::Rectangle<int> pixels)
    {
        return image.getWidth() >= pixels.getWidth() && image.getHeight() >= pixels.getHeight();
    }

    /** How far to shrink the skin, in its proportions: to the size that fits the display,
        which the window never outgrows, or to the size drawn where that is larger. */
    double keptScale (juce::Rectangle<int> skin, juce::Rectangle<int> display, juce::Rectangle<int> drawn)
    {
        const auto width = (double) skin.getWidth(), height = (double) skin.getHeight();
        const auto fitsDisplay = juce::jmin (display.getWidth() / width, display.getHeight() / height);
        const auto coversDrawn = juce::jmax (drawn.getWidth() / width, drawn.getHeight() / height);
        return juce::jmax (fitsDisplay, coversDrawn);
    }
}

BackgroundImageView::BackgroundImageView (juce::ValueTree& tree, DisplayPixelsLookup lookup)
    : configState (tree),
      findDisplayPixels (std::move (lookup)),
      rescaler ([this] (const juce::Image& source, const juce::Image& rescaled) { takeRescaled (source, rescaled); })
{
    // The skins have no alpha and cover the view: nothing under it is painted in vain.
    setOpaque (true);
    configState.addListener (this);
}

BackgroundImageView::~BackgroundImageView()
{
    configState.removeListener (this);
}

juce::Rectangle<int> BackgroundImageView::displayPixelsOf (juce::Rectangle<int> screenBounds)
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds))
        return (display->userArea.toDouble() * display->scale).getSmallestIntegerContainer();

    return {};
}

// Decoding a full skin is slow and takes up to 29 MB: it happens only when another skin is
// shown or the view needs more pixels than the copy kept, and let go at once.
void BackgroundImageView::keep (const char* data, int size, juce::Rectangle<int> pixels)
{
    const auto decoded = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    const auto scale = keptScale (decoded.getBounds(), findDisplayPixels (getScreenBounds()), pixels);

    keptSkinIsWhole = scale >= 1.0;
    keptSkin = keptSkinIsWhole ? decoded
                               : decoded.rescaled (juce::roundToInt (decoded.getWidth() * scale),
                                                   juce::roundToInt (decoded.getHeight() * scale),
                                                   juce::Graphics::highResamplingQuality);
    keptSkinData = data;
    drawnSkin = {};
    coarseBand = {};
    awaitedPixels = {};
    stopTimer();
}

void BackgroundImageView::timerCallback()
{
    stopTimer();
    rescaler.request (keptSkin, awaitedPixels);
}

void BackgroundImageView::takeRescaled (const juce::Image& source, const juce::Image& rescaled)
{
    // Only the size drawn now: a copy for an earlier size of a resize still going is of no use.
    if (source != keptSkin || rescaled.getBounds() != awaitedPixels.withZeroOrigin())
        return;

    drawnSkin = rescaled;
    coarseBand = {};
    repaint();
}

// A band of rows at a time: what was stretched is still in the processor's cache when it is
// drawn, and a resize holds a band rather than a picture of the whole window.
void BackgroundImageView::drawCoarsely (juce::Graphics& g, juce::Rectangle<int> pixels)
{
    if (coarseBand.getWidth() < pixels.getWidth())
        coarseBand = juce::Image (juce::Image::ARGB, pixels.getWidth(), coarseBandRows, false);

    // In whole physical pixels, which the framework copies as they are at every scale.
    const auto toView = juce::AffineTransform::scale (1.0f / g.getInternalContext().getPhysicalPixelScaleFactor());
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    for (int top = 0; top < pixels.getHeight(); top += coarseBandRows)
    {
        const auto rows = juce::Range<int> (top, juce::jmin (top + coarseBandRows, pixels.getHeight()));
        stretchNearest (keptSkin, { pixels.getWidth(), pixels.getHeight() }, rows, coarseBand);
        g.drawImageTransformed (coarseBand.getClippedImage ({ pixels.getWidth(), rows.getLength() }),
                                juce::AffineTransform::translation (0.0f, (float) top).followedBy (toView));
    }
}

void BackgroundImageView::paint (juce::Graphics& g)
{
    View::paint (g);

    const auto skin = skinFor (ConfigSettings::isOn (configState, ConfigStateIds::isDark()),
                               ConfigSettings::isOn (configState, ConfigStateIds::isAdvanced()));
    const auto bounds = getLocalBounds();
    const auto pixels = (bounds.toFloat() * g.getInternalContext().getPhysicalPixelScaleFactor()).getSmallestIntegerContainer();

    if (bounds.isEmpty())
        return;

    if (skin.data != keptSkinData || ! (keptSkinIsWhole || covers (keptSkin, pixels)))
        keep (skin.data, skin.size, pixels);

    if (drawnSkin.getBounds() != pixels.withZeroOrigin())
    {
        // A skin just decoded is drawn crisp at once: the window opens, or the settings changed.
        // A new size, as in each step of a live resize, is stretched coarsely from the kept
        // skin, and once the size has held for a moment the worker makes it crisp: a crisp
        // copy at every step would repaint the whole window twice a step.
        if (drawnSkin.isValid() && keptSkin.getBounds() != pixels.withZeroOrigin())
        {
            if (pixels != awaitedPixels)
            {
                awaitedPixels = pixels;
                startTimer (crispAfterMilliseconds);
            }

            drawCoarsely (g, pixels);
            return;
        }

        drawnSkin = keptSkin.getBounds() == pixels.withZeroOrigin()
                        ? keptSkin
                        : keptSkin.rescaled (pixels.getWidth(), pixels.getHeight(), juce::Graphics::highResamplingQuality);
    }

    g.drawImage (drawnSkin, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace tessaline
