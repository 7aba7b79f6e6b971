/*
 * Keeps the owned views and layout nodes of a script-driven tree under integer ids, and edits that
 * tree below a root view it does not own. Views are made by registered factories, retrying until
 * the view's uuid hashes to an id not yet in use, and store files the view and, except for raw
 * text, its node under that id. addChild and removeChild check ids, text nesting, cycles, index
 * range and depth before changing the component tree and the layout tree together, then lay out
 * again. Removed subtrees are destroyed at once, or parked while deferral is on and destroyed by
 * an async update once no deferral remains.
 */
#include "trellis/ViewRegistry.h"

#include "trellis/TextShadowView.h"
#include "trellis/TextView.h"

#include <stdexcept>

namespace trellis
{
namespace
{
// A script that keeps changing the tree from "onMeasure" must not hang the host.
constexpr int maxLayoutPasses = 16;

std::invalid_argument refusal (const juce::String& message)
{
    return std::invalid_argument (message.toStdString());
}

// Only text nodes are marked, so Yoga measures them again on the next layout; other nodes and null
// pass through untouched.
void markTextForMeasuring (ShadowView* node)
{
    if (auto* text = dynamic_cast<TextShadowView*> (node))
        YGNodeMarkDirty (text->getYogaNode());
}

// Counts only View children, because raw text children of a text view have no layout node to
// count.
int countViewChildren (const View& parent)
{
    int count = 0;

    for (auto* child : parent.getChildren())
        if (dynamic_cast<View*> (child) != nullptr)
            ++count;

    return count;
}
} // namespace

ViewRegistry::ViewRegistry (View& rootView)
    : rootId (viewIdOf (rootView))
{
    // Only the root's node is owned; views never holds rootId, which is why isInUse and lookup
    // test rootId on their own.
    shadowViews[rootId] = std::make_unique<ShadowView> (&rootView);
}

ViewRegistry::~ViewRegistry()
{
    destroyRemovedViews();
}

int ViewRegistry::viewIdOf (const View& view)
{
    return viewIdOf (view.getViewId());
}

int ViewRegistry::viewIdOf (const juce::Uuid& uuid)
{
    // The modulo keeps the id in 0 to 2147483646, so it fits a non-negative int; a hash of
    // 0x80000000 gives 1.
    return (int) (uuid.hash() % 0x7fffffffULL);
}

void ViewRegistry::registerViewType (const juce::String& typeName, ViewFactory factory)
{
    viewFactories[typeName] = std::move (factory);
}

juce::StringArray ViewRegistry::getViewTypeNames() const
{
    juce::StringArray names;

    // std::map iterates in key order, so the names come back sorted.
    for (const auto& [name, factory] : viewFactories)
        names.add (name);

    return names;
}

int ViewRegistry::createViewInstance (const juce::String& typeName)
{
    const auto found = viewFactories.find (typeName);

    // An empty std::function counts as an unregistered type.
    if (found == viewFactories.end() || ! found->second)
        throw refusal ("No view type named \"" + typeName + "\".");

    // The factory is copied: registering a type from inside it must not pull it away.
    const auto factory = found->second;

    // A view whose id clashes is discarded with its node at the end of the iteration, and the
    // factory runs again.
    for (;;)
    {
        auto [view, node] = factory();

        if (view == nullptr || node == nullptr)
            throw refusal ("The view type \"" + typeName + "\" made no view.");

        // A clash is so rare that making another view is cheaper than a second key.
        if (! isInUse (viewIdOf (*view)))
            return store (std::move (view), std::move (node));
    }
}

int ViewRegistry::createTextViewInstance (const juce::String& text)
{
    for (;;)
    {
        auto view = std::make_unique<RawTextView> (text);

        if (! isInUse (viewIdOf (*view)))
            return store (std::move (view), nullptr);
    }
}

// The id is recomputed from the view; a null node, as for raw text, leaves shadowViews without an
// entry, so lookup later reports a null node.
int ViewRegistry::store (std::unique_ptr<View> view, std::unique_ptr<ShadowView> node)
{
    const auto id = viewIdOf (*view);
    views[id] = std::move (view);

    if (node != nullptr)
        shadowViews[id] = std::move (node);

    return id;
}

bool ViewRegistry::isInUse (int id) const
{
    return id == rootId || views.count (id) > 0;
}

std::pair<View*, ShadowView*> ViewRegistry::lookup (int id) const
{
    const auto node = shadowViews.find (id);
    auto* shadow = node != shadowViews.end() ? node->second.get() : nullptr;

    if (id == rootId)
        return { shadow->getView(), shadow };

    const auto view = views.find (id);

    if (view == views.end())
        return { nullptr, nullptr };

    return { view->second.get(), shadow };
}

ViewRegistry::Entry ViewRegistry::lookupExisting (int id) const
{
    const auto entry = lookup (id);

    if (entry.first == nullptr)
        throw refusal ("No view with id " + juce::String (id) + ".");

    return entry;
}

void ViewRegistry::setViewProperty (int id, const juce::Identifier& name, const juce::var& value)
{
    const auto [view, node] = lookupExisting (id);

    if (node == nullptr)
        throw refusal ("A raw text view takes no properties.");

    // Layout can run script that removes and destroys this view; the SafePointer then turns null
    // and the repaint is skipped.
    const juce::Component::SafePointer<View> target (view);
    view->setProperty (name, value);
    node->setProperty (name, value);
    performRootLayout();

    if (target != nullptr)
        target->repaint();
}

void ViewRegistry::setRawTextValue (int id, const juce::String& text)
{
    // A view that is not raw text returns silently, but an unknown id still throws.
    auto* rawText = dynamic_cast<RawTextView*> (lookupExisting (id).first);

    if (rawText == nullptr)
        return;

    rawText->setText (text);

    // Only raw text inside a text view changes a measured size; detached raw text just keeps the
    // new string.
    if (auto* textView = dynamic_cast<TextView*> (rawText->getParentComponent()))
    {
        const juce::Component::SafePointer<TextView> target (textView);

        if (auto* node = dynamic_cast<TextShadowView*> (lookup (viewIdOf (*textView)).second))
        {
            markTextForMeasuring (node);
            performRootLayout();
        }

        if (target != nullptr)
            target->repaint();
    }
}

void ViewRegistry::addChild (int parentId, int childId, int index)
{
    const auto [parentView, parentNode] = lookupExisting (parentId);
    const auto [childView, childNode] = lookupExisting (childId);

    // Tested after both lookups, so an unknown id is reported before this rule.
    if (childId == rootId)
        throw refusal ("The root view can't be added as a child.");

    // isParentOf checks every ancestor, so this refuses moving a view below any of its own
    // descendants.
    if (childView == parentView || childView->isParentOf (parentView))
        throw refusal ("A view can't be added below itself.");

    const auto parentIsText = dynamic_cast<TextView*> (parentView) != nullptr;
    const auto childIsRawText = dynamic_cast<RawTextView*> (childView) != nullptr;

    if (parentIsText && ! childIsRawText)
        throw refusal ("A text view takes only raw text children.");

    if (childIsRawText && ! parentIsText)
        throw refusal ("Raw text can only be added to a text view.");

    if (parentNode == nullptr)
        throw refusal ("A raw text view takes no children.");

    // Ancestors of the parent plus the deepest View path from the child: a parent with two View
    // ancestors and a child subtree three Views deep give 5.
    if (levelsAbove (*parentView) + levelsFrom (*childView) > maxTreeDepth)
        throw refusal ("A view tree can't be more than " + juce::String (maxTreeDepth) + " levels deep.");

    auto* oldParent = childView->findParentComponentOfClass<View>();
    // A child already under this parent is removed first, so it is not counted: with three
    // children including it, childCount is 2 and indexes 0 to 2 are valid.
    const auto childCount = (parentIsText ? countViewChildren (*parentView) : (int) parentNode->getChildren().size())
                          - (oldParent == parentView ? 1 : 0);

    if (index != -1 && ! juce::isPositiveAndNotGreaterThan (index, childCount))
        throw refusal ("Child index " + juce::String (index) + " is out of range.");

    // Keyed reorders move a child that is still attached: it leaves its old place first.
    if (oldParent != nullptr)
    {
        const auto oldNode = lookup (viewIdOf (*oldParent)).second;
        // The direct parent component is used, which may be an inner component of oldParent rather
        // than oldParent itself.
        childView->getParentComponent()->removeChildComponent (childView);

        if (oldNode != nullptr && childNode != nullptr)
            oldNode->removeChild (childNode);

        // A text view losing raw text must be measured again; for other old parents this does
        // nothing.
        markTextForMeasuring (oldNode);
    }

    parentView->addChild (childView, index);

    // Text parents hold raw text only as components, so their node is remeasured instead of
    // gaining a child.
    if (parentIsText)
        markTextForMeasuring (parentNode);
    else
        parentNode->addChild (childNode, index);

    performRootLayout();
}

template <typename Object>
void ViewRegistry::release (std::map<int, std::unique_ptr<Object>>& owner, int id, std::vector<std::unique_ptr<Object>>& deferred)
{
    const auto found = owner.find (id);

    if (found == owner.end())
        return;

    // Erased from the map before destruction; without deferral the object is destroyed when it
    // leaves scope here.
    auto object = std::move (found->second);
    owner.erase (found);

    if (deferralDepth > 0)
        deferred.push_back (std::move (object));
}

void ViewRegistry::removeChild (int parentId, int childId)
{
    const auto [parentView, parentNode] = lookupExisting (parentId);
    const auto [childView, childNode] = lookupExisting (childId);

    // The nearest View ancestor is compared, so a child inside the parent's inner component still
    // counts as its child.
    if (childId == rootId || childView->findParentComponentOfClass<View>() != parentView)
        throw refusal ("View " + juce::String (childId) + " is not a child of view " + juce::String (parentId) + ".");

    childView->getParentComponent()->removeChildComponent (childView);

    std::vector<int> ids;
    // Post-order: descendants come before their owner, so they are released first, views before
    // any layout node.
    collectSubtreeIds (*childView, ids);

    for (auto id : ids)
        release (views, id, removedViews);

    // Raw text has no node; its text parent is remeasured instead.
    if (childNode == nullptr)
        markTextForMeasuring (parentNode);
    else if (parentNode != nullptr)
        parentNode->removeChild (childNode);

    for (auto id : ids)
        release (shadowViews, id, removedNodes);

    performRootLayout();
}

void ViewRegistry::beginDeferredDestruction()
{
    ++deferralDepth;
}

void ViewRegistry::endDeferredDestruction()
{
    --deferralDepth;

    // Scheduled even while still nested; handleAsyncUpdate keeps posting until the outermost end.
    if (! removedViews.empty() || ! removedNodes.empty())
        triggerAsyncUpdate();
}

void ViewRegistry::handleAsyncUpdate()
{
    if (deferralDepth > 0)
        triggerAsyncUpdate();
    else
        destroyRemovedViews();
}

void ViewRegistry::destroyRemovedViews()
{
    // Front to back, as without deferral: descendants first, then the layout nodes.
    for (auto& view : removedViews)
        view.reset();

    // removedNodes is cleared only after every parked view has been destroyed.
    removedViews.clear();
    removedNodes.clear();
}

int ViewRegistry::levelsAbove (const juce::Component& view)
{
    int levels = 0;

    // Only View ancestors count; inner components such as a viewport add no level.
    for (auto* ancestor = view.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (dynamic_cast<const View*> (ancestor) != nullptr)
            ++levels;

    return levels;
}

int ViewRegistry::levelsFrom (const juce::Component& component)
{
    // Inner components of views (a scroll view's viewport) add no level of their own.
    int below = 0;

    for (auto* child : component.getChildren())
        below = juce::jmax (below, levelsFrom (*child));

    // A view holding a viewport that holds one view gives 2, not 3.
    return below + (dynamic_cast<const View*> (&component) != nullptr ? 1 : 0);
}

void ViewRegistry::collectSubtreeIds (juce::Component& component, std::vector<int>& ids)
{
    // Descends through every component, so views held inside inner components (a scroll
    // view's content) go with their owner.
    for (auto* child : component.getChildren())
        collectSubtreeIds (*child, ids);

    // Appended after its children, giving descendants-first order.
    if (auto* view = dynamic_cast<View*> (&component))
        ids.push_back (viewIdOf (*view));
}

void ViewRegistry::performRootLayout()
{
    // "onMeasure" callbacks run during the flush and may change the tree; their layout
    // requests are served by another pass once this one is done.
    if (layoutDepth > 0)
    {
        // The running pass sees this flag and runs another pass instead of recursing.
        layoutRequested = true;
        return;
    }

    // Sets layoutDepth to 1 and restores it on return, also when a callback throws.
    const juce::ScopedValueSetter<int> guard (layoutDepth, 1);

    // After maxLayoutPasses passes, any remaining request is dropped so that layout returns.
    for (int pass = 0; pass < maxLayoutPasses; ++pass)
    {
        layoutRequested = false;

        auto& node = *shadowViews.at (rootId);
        const auto bounds = node.getView()->getLocalBounds();
        // The root view's current size is the available space for the whole tree.
        YGNodeCalculateLayout (node.getYogaNode(), (float) bounds.getWidth(), (float) bounds.getHeight(), YGDirectionInherit);
        node.flushViewLayout();

        if (! layoutRequested)
            return;
    }
}

} // namespace trellis
