#pragma once

#include "trellis/BoundsAnimator.h"
#include "trellis/View.h"

#include <yoga/Yoga.h>

#include <memory>
#include <vector>

namespace trellis
{

/** The layout node of a view: one Yoga node holding the view's style, a mirror of the
    view tree's layout children, and the flush of the computed boxes to the views, at once
    or animated. A node never owns its children or its view. */
class ShadowView
{
public:
    explicit ShadowView (View* view);
    virtual ~ShadowView();

    virtual void setProperty (const juce::Identifier& name, const juce::var& value);
    virtual void addChild (ShadowView* child, int index);
    virtual void removeChild (ShadowView* child);
    virtual void flushViewLayout();
    virtual void flushViewLayoutAnimated (double durationMs, int frameRate, int easing);

    YGNodeRef getYogaNode() const noexcept { return yogaNode; }
    View* getView() const noexcept { return view.getComponent(); }
    const juce::NamedValueSet& getProps() const noexcept { return props; }
    const std::vector<ShadowView*>& getChildren() const noexcept { return children; }

protected:
    /** Where a flush puts the view: the box Yoga computed, relative to the parent node. */
    virtual juce::Rectangle<float> layoutBox() const;

    /** Moves the view to the box, then flushes the children at once. */
    void placeViewAndFlushChildren (juce::Rectangle<float> box);

private:
    std::vector<juce::WeakReference<ShadowView>> childrenSnapshot() const;

    YGNodeRef yogaNode;
    juce::Component::SafePointer<View> view;
    juce::NamedValueSet props;
    std::unique_ptr<BoundsAnimator> animator;
    std::vector<ShadowView*> children;
    ShadowView* parent = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ShadowView)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShadowView)
};

} // namespace trellis
