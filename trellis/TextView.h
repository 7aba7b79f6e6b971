#pragma once

#include "trellis/View.h"

namespace trellis
{

/** The view of a text element: paints the text of its raw text children, styled by its
    text properties. */
class TextView : public View
{
public:
    TextView() = default;

    juce::Font getFont() const;
    juce::TextLayout getTextLayout (float maxWidth) const;

    /** The size of the text laid out for a width; an undefined (NaN) or infinite width lays it
        out on unbounded lines, so the size is always finite. */
    juce::Rectangle<float> measureText (float width) const;

    void paint (juce::Graphics& g) override;

private:
    juce::AttributedString getAttributedString() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextView)
};

/** One raw string rendered inside a text element; it takes no properties. */
class RawTextView : public View
{
public:
    explicit RawTextView (const juce::String& initialText);

    void setProperty (const juce::Identifier& name, const juce::var& value) override;

    const juce::String& getText() const noexcept { return text; }
    void setText (const juce::String& newText) { text = newText; }

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RawTextView)
};

} // namespace trellis
