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

    /** A "source" that can't be shown is reported on the console and shows nothing; one whose
        data url isn't base64 keeps the previous picture. */
    void setProperty (const juce::Identifier& name, const juce::var& value) override;

    void paint (juce::Graphics& g) override;

private:
    void showDataUrl (const juce::String& url);
    void showSvg (const juce::String& text);

    std::unique_ptr<juce::Drawable> drawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageView)
};

} // namespace trellis
