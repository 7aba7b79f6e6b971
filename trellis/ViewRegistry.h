#pragma once

#include "trellis/ShadowView.h"
#include "trellis/View.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace trellis
{

using ViewFactory = std::function<std::pair<std::unique_ptr<View>, std::unique_ptr<ShadowView>>()>;

/** Owns every view the script created and its layout node, makes them by type name and
    edits the tree they form below the root view. The script names views by integer ids;
    every operation refuses, with an exception, an id or a change that would leave the
    tree inconsistent, so a faulty script can never reach a dangling view. */
class ViewRegistry : private juce::AsyncUpdater
{
public:
    explicit ViewRegistry (View& rootView);
    ~ViewRegistry() override;

    /** The integer id of a view, derived from its uuid. */
    static int viewIdOf (const View& view);
    static int viewIdOf (const juce::Uuid& uuid);

    int getRootId() const noexcept { return rootId; }

    /** A name registered again replaces the earlier factory. */
    void registerViewType (const juce::String& typeName, ViewFactory factory);

    /** The names of the registered types, in the order of the names. */
    juce::StringArray getViewTypeNames() const;

    int createViewInstance (const juce::String& typeName);
    int createTextViewInstance (const juce::String& text);

    /** The view and its layout node; (null, null) for an unknown id, a null node for raw text. */
    std::pair<View*, ShadowView*> lookup (int id) const;

    void setViewProperty (int id, const juce::Identifier& name, const juce::var& value);

    /** Ignored when the view is not raw text. */
    void setRawTextValue (int id, const juce::String& text);

    /** Index -1 appends; a child that has a parent leaves it first. A change that would put a
        view more than maxTreeDepth levels below the top of its tree is refused. */
    void addChild (int parentId, int childId, int index);

    /** Layout, flush and paint recurse once per level: a bound that keeps them well inside a
        1 MB stack, the smallest a host's message thread is likely to have. */
    static constexpr int maxTreeDepth = 256;

    /** Detaches the child and destroys its whole subtree, descendants first. */
    void removeChild (int parentId, int childId);

    /** Between these calls (they nest), removed views leave the tree at once but are
        destroyed only once the current message is done: a paint that runs script still
        walks them. */
    void beginDeferredDestruction();
    void endDeferredDestruction();

    void performRootLayout();

private:
    using Entry = std::pair<View*, ShadowView*>;

    Entry lookupExisting (int id) const;
    int store (std::unique_ptr<View> view, std::unique_ptr<ShadowView> node);
    bool isInUse (int id) const;
    static void collectSubtreeIds (juce::Component& component, std::vector<int>& ids);
    static int levelsAbove (const juce::Component& view);
    static int levelsFrom (const juce::Component& component);

    /** Takes the object out of the map and destroys it, or keeps it while destruction is deferred. */
    template <typename Object>
    void release (std::map<int, std::unique_ptr<Object>>& owner, int id, std::vector<std::unique_ptr<Object>>& deferred);
    void handleAsyncUpdate() override;
    void destroyRemovedViews();

    int rootId;
    std::map<int, std::unique_ptr<View>> views;
    std::map<int, std::unique_ptr<ShadowView>> shadowViews;
    std::map<juce::String, ViewFactory> viewFactories;
    int layoutDepth = 0;
    bool layoutRequested = false;

    // Removed while destruction was deferred, descendants first.
    std::vector<std::unique_ptr<View>> removedViews;
    std::vector<std::unique_ptr<ShadowView>> removedNodes;
    int deferralDepth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewRegistry)
};

} // namespace trellis
