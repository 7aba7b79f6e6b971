#pragma once

#include "trellis/View.h"

#include <memory>

namespace trellis
{

/** The view of an image element: a picture from a data url holding a PNG or from SVG
    text, drawn with its own opacity and an optional placement in the view. */
class ImageView : public View
{
public:
    ImageView() = default;

    /** A "source" that yields no picture leaves the view empty and throws std::logic_error. */
    void setProperty (const juce::Identifier& name, const juce::var& value) override;

    void paint (juce::Graphics& g) override;

private:
    static std::unique_ptr<juce::Drawable> createDrawable (const juce::String& text);
    static std::unique_ptr<juce::Drawable> decodeDataUrl (const juce::String& url);

    std::unique_ptr<juce::Drawable> drawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageView)
};

} // namespace trellis
