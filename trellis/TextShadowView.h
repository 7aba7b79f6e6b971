#pragma once

#include "trellis/ShadowView.h"
#include "trellis/TextView.h"

namespace trellis
{

/** The layout node of a text view: measures the text for Yoga, so that a text element
    without a fixed size takes the size of its text. It has no layout children. */
class TextShadowView : public ShadowView
{
public:
    explicit TextShadowView (TextView* view);

    void setProperty (const juce::Identifier& name, const juce::var& value) override;
    void addChild (ShadowView* child, int index) override;

private:
    static YGSize measure (YGNodeRef node, float width, YGMeasureMode widthMode, float height, YGMeasureMode heightMode);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextShadowView)
};

} // namespace trellis
