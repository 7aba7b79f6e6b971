/*
 * Keeps a Yoga layout node beside each view and moves the computed layout into the views. Each
 * ShadowView mirrors its children in its own list and in its Yoga node; addChild, removeChild and
 * the destructor keep the parent pointers in step. Properties are stored and also applied as Yoga
 * style. flushViewLayout walks the tree top-down and places each view at its computed box, either
 * at once or through a BoundsAnimator chosen by "layoutAnimated". The walk works on copies of the
 * child lists and on weak references, because view callbacks may change the tree while it runs.
 */
#include "trellis/ShadowView.h"

#include "trellis/StyleProperties.h"

#include <algorithm>

namespace trellis
{
namespace
{
const juce::Identifier layoutAnimated ("layoutAnimated");

constexpr double defaultDurationMs = 50.0;
constexpr int defaultFrameRate = 45;

void placeView (View& view, juce::Rectangle<float> box)
{
    // The view keeps the exact float box as well as integer bounds, each value rounded on its own:
    // x 10.4 and width 20.4 give 10 and 20.
    view.setFloatBounds (box);
    view.setBounds (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()),
                    juce::roundToInt (box.getWidth()), juce::roundToInt (box.getHeight()));
}
} // namespace

ShadowView::ShadowView (View* viewToPlace)
    : view (viewToPlace)
{
    // Web defaults are set on the shared default config, so they hold for every node made from it,
    // not only this one.
    YGConfigSetUseWebDefaults (YGConfigGetDefault(), true);
    yogaNode = YGNodeNewWithConfig (YGConfigGetDefault());
}

ShadowView::~ShadowView()
{
    // Keeps the parent's child list true when a node goes without removeChild.
    if (parent != nullptr)
        parent->removeChild (this);

    // Children are not freed here; only their parent link is cleared, so their own destruction
    // won't reach back into this node.
    for (auto* child : children)
        child->parent = nullptr;

    YGNodeFree (yogaNode);
}

void ShadowView::setProperty (const juce::Identifier& name, const juce::var& value)
{
    props.set (name, value);
    applyStyleProperty (yogaNode, name, value);
}

void ShadowView::addChild (ShadowView* child, int index)
{
    // A null child, or the node itself, is ignored.
    if (child == nullptr || child == this)
        return;

    // Yoga refuses a child that has a parent: a moved node leaves its old place first.
    if (child->parent != nullptr)
        child->parent->removeChild (child);

    // As for components, an index outside the list appends.
    const auto count = (int) children.size();
    // With 3 children, index 1 inserts at 1, while 3, -1 or 7 all append at 3.
    const auto position = juce::isPositiveAndNotGreaterThan (index, count) ? index : count;

    // The Yoga node and the list change at the same position, so their indices stay in step.
    YGNodeInsertChild (yogaNode, child->yogaNode, (uint32_t) position);
    children.insert (children.begin() + position, child);
    child->parent = this;
}

void ShadowView::removeChild (ShadowView* child)
{
    // A node that isn't a child is ignored and Yoga is left untouched.
    const auto it = std::find (children.begin(), children.end(), child);

    if (it == children.end())
        return;

    YGNodeRemoveChild (yogaNode, child->yogaNode);
    children.erase (it);
    child->parent = nullptr;
}

juce::Rectangle<float> ShadowView::layoutBox() const
{
    // Left and top are relative to the parent node, as Yoga reports them after a layout pass.
    return { YGNodeLayoutGetLeft (yogaNode), YGNodeLayoutGetTop (yogaNode),
             YGNodeLayoutGetWidth (yogaNode), YGNodeLayoutGetHeight (yogaNode) };
}

std::vector<juce::WeakReference<ShadowView>> ShadowView::childrenSnapshot() const
{
    // The views' "onMeasure" callbacks may change the tree while it is being flushed.
    return { children.begin(), children.end() };
}

void ShadowView::flushViewLayout()
{
    // true animates for 50 ms at 45 fps, linearly; an object overrides duration, frameRate and
    // easing one by one, with missing keys falling back to those defaults. false or any other
    // value places the view at once; for example {duration: 200} animates over 200 ms at 45 fps.
    if (const auto* animation = props.getVarPointer (layoutAnimated))
    {
        if (animation->isBool() && static_cast<bool> (*animation))
        {
            flushViewLayoutAnimated (defaultDurationMs, defaultFrameRate, BoundsAnimator::linear);
            return;
        }

        if (auto* options = animation->getDynamicObject())
        {
            flushViewLayoutAnimated (static_cast<double> (options->getProperties().getWithDefault ("duration", defaultDurationMs)),
                                     static_cast<int> (static_cast<double> (options->getProperties().getWithDefault ("frameRate", defaultFrameRate))),
                                     static_cast<int> (options->getProperties().getWithDefault ("easing", BoundsAnimator::linear)));
            return;
        }
    }

    placeViewAndFlushChildren (layoutBox());
}

void ShadowView::placeViewAndFlushChildren (juce::Rectangle<float> box)
{
    // Placing the view may run callbacks that destroy this node; the weak reference detects that,
    // and the walk stops before touching any member.
    const juce::WeakReference<ShadowView> self (this);
    const auto childNodes = childrenSnapshot();

    if (auto* v = getView())
        placeView (*v, box);

    if (self == nullptr)
        return;

    // Children removed during the walk are skipped; children added during it wait for the next
    // flush.
    for (const auto& child : childNodes)
        if (child != nullptr)
            child->flushViewLayout();
}

void ShadowView::flushViewLayoutAnimated (double durationMs, int frameRate, int easing)
{
    const juce::WeakReference<ShadowView> self (this);
    const auto childNodes = childrenSnapshot();

    if (auto* v = getView())
    {
        // Animates from the view's current bounds to the new box; each frame goes through the
        // captured view's getComponent, so a frame that finds no component places nothing.
        auto next = std::make_unique<BoundsAnimator> (v->getBounds().toFloat(), layoutBox(),
                                                      [safeView = view] (juce::Rectangle<float> box)
                                                      {
                                                          if (auto* target = safeView.getComponent())
                                                              placeView (*target, box);
                                                      },
                                                      durationMs, frameRate, easing);
        // If this node was destroyed while the animator was built, the animator is dropped rather
        // than stored in a dead member.
        if (self == nullptr)
            return;

        // A new flush replaces any animator this node already holds.
        animator = std::move (next);
    }

    for (const auto& child : childNodes)
        if (child != nullptr)
            child->flushViewLayoutAnimated (durationMs, frameRate, easing);
}

} // namespace trellis
