#pragma once

#include "trellis/ShadowView.h"
#include "trellis/View.h"

namespace trellis
{

/** A viewport around one content view that scrolls vertically only. The content stays
    owned by the view registry; the viewport only shows it. */
class ScrollView : public View
{
public:
    ScrollView();

    void setProperty (const juce::Identifier& name, const juce::var& value) override;

    /** The child becomes the scrolled content. An earlier one is neither shown nor deleted:
        it stays a hidden child until it is removed. */
    void addChild (View* child, int index) override;

    void resized() override;

    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollView)
};

/** The layout node of a scroll view's content: it sizes the content and leaves its
    position to the viewport, so a new layout never loses the scroll position. */
class ScrollViewContentShadowView : public ShadowView
{
public:
    using ShadowView::ShadowView;

    /** Places the content at once, whatever its "layoutAnimated" says. */
    void flushViewLayout() override;

protected:
    juce::Rectangle<float> layoutBox() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollViewContentShadowView)
};

} // namespace trellis
