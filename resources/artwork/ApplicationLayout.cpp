#include "ApplicationLayout.h"

#include "StandInViews.h"

#include <stdexcept>

namespace artwork
{

ApplicationLayout::ApplicationLayout (const juce::File& bundle, bool advanced, juce::Rectangle<int> window)
{
    root.beforeBundleEvaluated = [this] (const juce::File&)
    {
        registerStandInViews (root.getViewRegistry());

        for (const auto& name : parameterNatives())
            root.engine.registerNativeMethod (name, [] (const juce::var::NativeFunctionArgs&) { return juce::var (new juce::DynamicObject()); });
    };

    // The editor's order: evaluate, send the settings, then take the size.
    root.evaluate (bundle);
    root.dispatchEvent ("CONFIG_STATE_CHANGE", juce::String ("isAdvanced"), advanced);
    root.setBounds (window);
    collect (root, {});
}

void ApplicationLayout::collect (const juce::Component& parent, juce::Point<float> origin)
{
    for (auto* child : parent.getChildren())
    {
        const auto* view = dynamic_cast<const trellis::View*> (child);

        // A child that is not a view is skipped together with its whole subtree.
        if (view == nullptr)
            continue;

        const auto* standIn = dynamic_cast<const StandInView*> (view);
        // Cached bounds are relative to the parent, so adding the parent's window position gives
        // window coordinates: a child at (10, 5) in a parent at (100, 40) lands at (110, 45),
        // which then becomes the origin for its own children.
        const auto bounds = view->getCachedFloatBounds() + origin;
        boxes.push_back ({ standIn != nullptr ? standIn->typeName : juce::String ("View"), view->getRefId(),
                           view->getProps()["paramId"].toString(), bounds, view->getProps() });
        collect (*view, bounds.getPosition());
    }
}

std::vector<ApplicationLayout::Box> ApplicationLayout::ofType (const juce::String& type) const
{
    std::vector<Box> found;
    std::copy_if (boxes.begin(), boxes.end(), std::back_inserter (found), [&] (const Box& box) { return box.type == type; });
    return found;
}

ApplicationLayout::Box ApplicationLayout::withParameter (const juce::String& type, const juce::String& paramId) const
{
    return only ([&] (const Box& box) { return box.type == type && box.paramId == paramId; }, type + " " + paramId);
}

ApplicationLayout::Box ApplicationLayout::withRefId (const juce::String& refId) const
{
    return only ([&] (const Box& box) { return box.refId == refId; }, "refId " + refId);
}

ApplicationLayout::Box ApplicationLayout::only (const std::function<bool (const Box&)>& matches, const juce::String& what) const
{
    const auto count = std::count_if (boxes.begin(), boxes.end(), matches);

    // No match and several matches both throw, with the count in the message.
    if (count != 1)
        throw std::runtime_error ("the application's layout has " + std::to_string (count) + " views of " + what.toStdString());

    return *std::find_if (boxes.begin(), boxes.end(), matches);
}

} // namespace artwork
