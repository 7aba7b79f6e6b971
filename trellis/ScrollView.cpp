#include "trellis/ScrollView.h"

#include "trellis/ValueForms.h"

namespace trellis
{

ScrollView::ScrollView()
{
    addAndMakeVisible (viewport);
    viewport.setScrollBarsShown (true, false, false, false);

    // It scrolls by the pointer only, leaving the keys to the host.
    viewport.setWantsKeyboardFocus (false);
}

void ScrollView::setProperty (const juce::Identifier& name, const juce::var& value)
{
    View::setProperty (name, value);

    if (name == juce::Identifier ("scrollbar-thumb-color"))
    {
        const auto colour = colourOf (value);
        viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, colour);
        viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, colour);
    }
}

void ScrollView::addChild (View* child, int)
{
    auto* previous = viewport.getViewedComponent();
    viewport.setViewedComponent (child, false);

    // The content it replaces stays a hidden child, so that it can still be removed as one.
    if (previous != nullptr && previous != child)
    {
        addChildComponent (previous);
        previous->setVisible (false);
    }
}

void ScrollView::resized()
{
    viewport.setBounds (getLocalBounds());
    View::resized();
}

void ScrollViewContentShadowView::flushViewLayout()
{
    placeViewAndFlushChildren (layoutBox());
}

juce::Rectangle<float> ScrollViewContentShadowView::layoutBox() const
{
    const auto box = ShadowView::layoutBox();

    if (const auto* content = getView())
        return box.withPosition (content->getPosition().toFloat());

    return box;
}

} // namespace trellis
