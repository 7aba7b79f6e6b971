/*
 * Turns an image view's "source" property into a drawable and paints it. setProperty stores every
 * property through View, then acts only on "source": text starting with "data:" goes through
 * base64 and PNG decoding, and any other text is parsed as SVG. Each path either replaces the
 * drawable or reports the property through reportBadProperty. paint draws the drawable with the
 * "opacity" property as alpha, fitted to the view by "placement" flags when that property is set.
 */
#include "trellis/ImageView.h"

#include "trellis/PngDecoding.h"

namespace trellis
{
namespace
{
const juce::Identifier source ("source");
const juce::Identifier opacity ("opacity");
const juce::Identifier placement ("placement");
} // namespace

void ImageView::setProperty (const juce::Identifier& name, const juce::var& value)
{
    View::setProperty (name, value);

    if (name != source)
        return;

    repaint();
    const auto text = value.toString();

    if (text.startsWith ("data:"))
        showDataUrl (text);
    else
        showSvg (text);
}

void ImageView::showDataUrl (const juce::String& url)
{
    // With no comma the whole url is taken as the payload, so "data:x;base64,XYZ" decodes "XYZ".
    const auto comma = url.indexOfChar (',');
    const auto payload = comma >= 0 ? url.substring (comma + 1) : url;
    juce::MemoryOutputStream bytes;

    if (! juce::Base64::convertFromBase64 (bytes, payload))
    {
        reportBadProperty (source, "Image failed to convert data url.");
        return;
    }

    // The reset comes after the base64 check, so a payload that isn't base64 keeps the previous
    // picture, while one that isn't a PNG leaves none.
    drawable.reset();
    const auto image = decodePng (bytes.getData(), bytes.getDataSize());

    if (! image.isValid())
    {
        reportBadProperty (source, "Image data url holds no PNG image.");
        return;
    }

    auto picture = std::make_unique<juce::DrawableImage>();
    picture->setImage (image);
    drawable = std::move (picture);
}

void ImageView::showSvg (const juce::String& text)
{
    drawable.reset();

    if (text.isEmpty())
        return;

    // Text is never image bytes: only SVG markup is tried.
    if (const auto svg = juce::parseXMLIfTagMatches (text, "svg"))
        drawable = juce::Drawable::createFromSVG (*svg);

    if (drawable == nullptr)
        reportBadProperty (source, "Image source is neither a data url nor SVG text.");
}

void ImageView::paint (juce::Graphics& g)
{
    View::paint (g);

    if (drawable == nullptr)
        return;

    // Without an "opacity" property the picture draws fully opaque (1.0).
    const auto alpha = static_cast<float> (props.getWithDefault (opacity, 1.0));

    // "placement" is read as an int of RectanglePlacement flags that fits the picture into the
    // local bounds; without it the drawable is drawn unscaled in its own coordinates.
    if (const auto* flagsValue = props.getVarPointer (placement))
        drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement (static_cast<int> (*flagsValue)), alpha);
    else
        drawable->draw (g, alpha);
}

} // namespace trellis
