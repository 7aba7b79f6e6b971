#include "trellis/ImageView.h"

#include "trellis/PngDecoding.h"

#include <stdexcept>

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

    // A bad source must not leave the old picture looking as if it had been accepted.
    drawable.reset();
    repaint();

    const auto text = value.toString();

    if (text.isNotEmpty())
        drawable = createDrawable (text);
}

std::unique_ptr<juce::Drawable> ImageView::createDrawable (const juce::String& text)
{
    if (text.startsWith ("data:"))
        return decodeDataUrl (text);

    // Text is never image bytes: only SVG markup is tried.
    if (const auto svg = juce::parseXMLIfTagMatches (text, "svg"))
        if (auto picture = juce::Drawable::createFromSVG (*svg))
            return picture;

    throw std::logic_error ("Image source is neither a data url nor SVG text.");
}

std::unique_ptr<juce::Drawable> ImageView::decodeDataUrl (const juce::String& url)
{
    const auto comma = url.indexOfChar (',');
    const auto payload = comma >= 0 ? url.substring (comma + 1) : url;

    juce::MemoryOutputStream bytes;

    if (! juce::Base64::convertFromBase64 (bytes, payload))
        throw std::logic_error ("Image failed to convert data url.");

    const auto image = decodePng (bytes.getData(), bytes.getDataSize());

    if (! image.isValid())
        throw std::logic_error ("Image data url holds no PNG image.");

    auto picture = std::make_unique<juce::DrawableImage>();
    picture->setImage (image);
    return picture;
}

void ImageView::paint (juce::Graphics& g)
{
    View::paint (g);

    if (drawable == nullptr)
        return;

    const auto alpha = static_cast<float> (props.getWithDefault (opacity, 1.0));

    if (const auto* flagsValue = props.getVarPointer (placement))
        drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement (static_cast<int> (*flagsValue)), alpha);
    else
        drawable->draw (g, alpha);
}

} // namespace trellis
