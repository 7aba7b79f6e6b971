#pragma once

#include "trellis/ShadowView.h"

#include <memory>
#include <vector>

namespace klvtest
{

/** A view with its layout node, as a view-type factory makes them. */
struct ViewNode
{
    template <typename ViewType = trellis::View, typename ShadowType = trellis::ShadowView>
    static ViewNode make()
    {
        ViewNode node;
        auto view = std::make_unique<ViewType>();
        node.shadow = std::make_unique<ShadowType> (view.get());
        node.view = std::move (view);
        return node;
    }

    void set (const juce::Identifier& name, const juce::var& value)
    {
        view->setProperty (name, value);
        shadow->setProperty (name, value);
    }

    void add (ViewNode& child, int index = -1)
    {
        view->addChild (child.view.get(), index);
        shadow->addChild (child.shadow.get(), index);
    }

    /** Computes the layout at the given size and flushes it to the views. */
    void layOut (float width, float height)
    {
        YGNodeCalculateLayout (shadow->getYogaNode(), width, height, YGDirectionInherit);
        shadow->flushViewLayout();
    }

    std::unique_ptr<trellis::View> view;
    std::unique_ptr<trellis::ShadowView> shadow;
};

} // namespace klvtest
