/*
 * Builds a styled text layout from a TextView's properties and its RawTextView children, used both
 * to measure the text for layout and to paint it. getAttributedString gathers the text and style,
 * getTextLayout lays it out for a width, measureText also handles widths without a bound, and
 * paint draws the layout inside the view's bounds.
 */
#include "trellis/TextView.h"

#include "trellis/ValueForms.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace trellis
{
namespace
{
const juce::Identifier fontSize ("font-size");
const juce::Identifier fontStyle ("font-style");
const juce::Identifier fontFamily ("font-family");
const juce::Identifier kerningFactor ("kerning-factor");
const juce::Identifier color ("color");
const juce::Identifier justification ("justification");
const juce::Identifier lineSpacing ("line-spacing");
const juce::Identifier wordWrap ("word-wrap");

juce::AttributedString::WordWrap wordWrapOf (int value)
{
    // 0 means no wrap, 2 wraps by character, and any other integer wraps by word.
    switch (value)
    {
        case 0:  return juce::AttributedString::none;
        case 2:  return juce::AttributedString::byChar;
        default: return juce::AttributedString::byWord;
    }
}
} // namespace

juce::Font TextView::getFont() const
{
    // Without the properties the font is 12 high with style 0; a family is used only when
    // font-family is set.
    const auto height = static_cast<float> (props.getWithDefault (fontSize, 12.0));
    const auto style = static_cast<int> (props.getWithDefault (fontStyle, 0));

    auto font = props.contains (fontFamily) ? juce::Font (props[fontFamily].toString(), height, style)
                                            : juce::Font (height, style);
    font.setExtraKerningFactor (static_cast<float> (props.getWithDefault (kerningFactor, 0.0)));
    return font;
}

juce::AttributedString TextView::getAttributedString() const
{
    juce::String text;

    // The text is the RawTextView children's text joined in child order; other child components
    // add nothing.
    for (auto* child : getChildren())
        if (auto* raw = dynamic_cast<RawTextView*> (child))
            text << raw->getText();

    juce::AttributedString attributed;
    attributed.setText (text);
    attributed.setLineSpacing (static_cast<float> (props.getWithDefault (lineSpacing, 1.0)));
    attributed.setFont (getFont());
    // The default colour string is opaque black.
    attributed.setColour (colourOf (props.getWithDefault (color, "ff000000")));
    attributed.setJustification (static_cast<int> (props.getWithDefault (justification, 1)));

    // Without the property the AttributedString keeps its own default wrap.
    if (props.contains (wordWrap))
        attributed.setWordWrap (wordWrapOf (static_cast<int> (props[wordWrap])));

    return attributed;
}

juce::TextLayout TextView::getTextLayout (float maxWidth) const
{
    juce::TextLayout layout;
    layout.createLayout (getAttributedString(), maxWidth);
    return layout;
}

juce::Rectangle<float> TextView::measureText (float width) const
{
    // NaN and both infinities fail this test and take the unbounded path below.
    if (std::isfinite (width))
    {
        const auto layout = getTextLayout (width);
        return { layout.getWidth(), layout.getHeight() };
    }

    // Justification only shifts lines, but across an unbounded width it would push them
    // out of float range; laid out from the left the size is the same and finite.
    auto attributed = getAttributedString();
    attributed.setJustification (juce::Justification::left);

    juce::TextLayout layout;
    layout.createLayout (attributed, std::numeric_limits<float>::max());
    return { layout.getWidth(), layout.getHeight() };
}

void TextView::paint (juce::Graphics& g)
{
    View::paint (g);
    // Laid out again on every paint at the integer width, after View::paint has drawn background
    // and border and clipped to the border.
    getTextLayout ((float) getWidth()).draw (g, getLocalBounds().toFloat());
}

RawTextView::RawTextView (const juce::String& initialText)
    : text (initialText)
{
}

void RawTextView::setProperty (const juce::Identifier&, const juce::var&)
{
    throw std::logic_error ("A RawTextView can't receive properties.");
}

} // namespace trellis
