#pragma once

#include "trellis/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace klvtest
{

/** Every view below a component (the component itself excluded) that the predicate
    accepts, in depth-first child order. */
inline std::vector<trellis::View*> findViews (juce::Component& below, const std::function<bool (const trellis::View&)>& accept)
{
    std::vector<trellis::View*> found;

    for (auto* child : below.getChildren())
    {
        if (auto* view = dynamic_cast<trellis::View*> (child); view != nullptr && accept (*view))
            found.push_back (view);

        const auto deeper = findViews (*child, accept);
        found.insert (found.end(), deeper.begin(), deeper.end());
    }

    return found;
}

/** The one view that the predicate accepts; a test failure and null when there is not exactly one. */
inline trellis::View* findView (juce::Component& below, const std::function<bool (const trellis::View&)>& accept, const juce::String& what)
{
    const auto found = findViews (below, accept);

    if (found.size() == 1)
        return found.front();

    ADD_FAILURE() << found.size() << " views " << what;
    return nullptr;
}

inline trellis::View* findByRefId (juce::Component& below, const juce::String& refId)
{
    return findView (below, [refId] (const trellis::View& v) { return v.getRefId() == refId; }, "with refId " + refId);
}

inline std::vector<trellis::View*> findByParamId (juce::Component& below, const juce::String& paramId)
{
    return findViews (below, [paramId] (const trellis::View& v) { return v.getProps()["paramId"].toString() == paramId; });
}

/** The layout box of a view in the coordinates of one of its ancestors, unrounded. */
inline juce::Rectangle<float> boxIn (const juce::Component& ancestor, const trellis::View& view)
{
    auto box = view.getCachedFloatBounds();

    for (auto* parent = view.getParentComponent(); parent != nullptr && parent != &ancestor; parent = parent->getParentComponent())
        if (auto* parentView = dynamic_cast<const trellis::View*> (parent))
            box += parentView->getCachedFloatBounds().getPosition();

    return box;
}

} // namespace klvtest
