/*
 * Gives a text element's Yoga node a measure function that asks the TextView for its laid-out
 * size; the node's context points back at this object so the static callback can find it.
 */
#include "trellis/TextShadowView.h"

#include <stdexcept>

namespace trellis
{

TextShadowView::TextShadowView (TextView* textView)
    : ShadowView (textView)
{
    YGNodeSetContext (getYogaNode(), this);
    YGNodeSetMeasureFunc (getYogaNode(), measure);
}

void TextShadowView::setProperty (const juce::Identifier& name, const juce::var& value)
{
    ShadowView::setProperty (name, value);

    // The measured size depends on the font size, so Yoga is told to measure again.
    if (name == juce::Identifier ("font-size"))
        YGNodeMarkDirty (getYogaNode());
}

void TextShadowView::addChild (ShadowView* child, int)
{
    // A null child is ignored and the base class is never called, so no Yoga child is ever
    // attached.
    if (child != nullptr)
        throw std::logic_error ("TextShadowView cannot take children.");
}

YGSize TextShadowView::measure (YGNodeRef node, float width, YGMeasureMode, float, YGMeasureMode)
{
    const auto* shadow = static_cast<TextShadowView*> (YGNodeGetContext (node));

    // The width may be NaN in undefined mode, which measureText lays out unbounded; height and
    // modes are ignored. A view that is gone or is no TextView measures 0 by 0.
    if (const auto* textView = dynamic_cast<const TextView*> (shadow->getView()))
    {
        const auto size = textView->measureText (width);
        return { size.getWidth(), size.getHeight() };
    }

    return { 0.0f, 0.0f };
}

} // namespace trellis
