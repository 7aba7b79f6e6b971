/*
 * Tests the layout tree: ViewNode pairs a ShadowView with its native view, set gives a node a
 * property, add makes it a child, and layOut runs a Yoga pass at a given size and places the
 * views. Layout tests compare the float Yoga boxes with the integer component bounds. Tree tests
 * check that the shadow child list, the Yoga children and the component children change together
 * on insertion, moves, deletion and measure callbacks. The BoundsAnimator tests check easing
 * values and animation steps directly, and AnimatedTree checks animated layout passes by pumping
 * the message loop and recording each move of a child.
 */
#include "ScriptCallback.h"
#include "ViewTree.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
using klvtest::ViewNode;
using trellis::BoundsAnimator;

// Builds a script object from name and value pairs; the returned pointer is wrapped in a var,
// which then holds the object.
juce::var object (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();

    for (const auto& [name, value] : fields)
        o->setProperty (name, value);

    return o;
}

// The float box Yoga computed and the integer bounds the component was given.
struct Box
{
    juce::Rectangle<float> layout;
    juce::Rectangle<int> bounds;
};

void expectPlaced (const ViewNode& node, const Box& expected)
{
    EXPECT_EQ (node.view->getCachedFloatBounds(), expected.layout);
    EXPECT_EQ (node.view->getBounds(), expected.bounds);
}

TEST (ShadowViewLayout, PercentWidthResolvesAgainstTheParent)
{
    auto root = ViewNode::make();
    auto child = ViewNode::make();
    root.set ("flex-direction", "column");
    root.set ("align-items", "flex-start");
    child.set ("width", "50%");
    child.set ("height", 20.0);
    root.add (child);

    root.layOut (200.0f, 100.0f);

    expectPlaced (root, { { 0.0f, 0.0f, 200.0f, 100.0f }, { 0, 0, 200, 100 } });
    // 50% of the parent's 200 gives 100.
    expectPlaced (child, { { 0.0f, 0.0f, 100.0f, 20.0f }, { 0, 0, 100, 20 } });
}

TEST (ShadowViewLayout, FlexGrowFillsWhatPercentMarginsLeave)
{
    auto root = ViewNode::make();
    auto grow = ViewNode::make();
    auto fixed = ViewNode::make();
    root.set ("flex-direction", "row");
    grow.set ("flex-grow", 1.0);
    grow.set ("margin-left", "10%");
    grow.set ("margin-vertical", "5%");
    fixed.set ("width", 50.0);
    root.add (grow);
    root.add (fixed);

    // At width 201, 10% is 20.1 and 5% is 10.05; grow takes 201 - 20.1 - 50 = 130.9 and ends at
    // 151, and its height is 100 - 2 × 10.05 = 79.9, which round to 20, 131, 151 and 80.
    root.layOut (201.0f, 100.0f);

    // Percent margins resolve against the parent's width, on every edge; Yoga rounds
    // the boxes to whole points.
    expectPlaced (grow, { { 20.0f, 10.0f, 131.0f, 80.0f }, { 20, 10, 131, 80 } });
    expectPlaced (fixed, { { 151.0f, 0.0f, 50.0f, 100.0f }, { 151, 0, 50, 100 } });
}

TEST (ShadowViewLayout, AbsolutePositionLeavesTheFlow)
{
    auto root = ViewNode::make();
    auto floating = ViewNode::make();
    auto inFlow = ViewNode::make();
    root.set ("flex-direction", "column");
    floating.set ("position", "absolute");
    floating.set ("left", 5.0);
    floating.set ("top", "10%");
    floating.set ("width", 20.0);
    floating.set ("height", 20.0);
    inFlow.set ("height", 30.0);
    root.add (floating);
    root.add (inFlow);

    root.layOut (200.0f, 100.0f);

    // top 10% of the parent's 100 high gives 10, and the view in the flow starts at 0 as if the
    // absolute one were not there.
    expectPlaced (floating, { { 5.0f, 10.0f, 20.0f, 20.0f }, { 5, 10, 20, 20 } });
    expectPlaced (inFlow, { { 0.0f, 0.0f, 200.0f, 30.0f }, { 0, 0, 200, 30 } });
}

TEST (ShadowViewTree, ChildOrderFollowsTheIndex)
{
    auto root = ViewNode::make();
    auto a = ViewNode::make(), b = ViewNode::make(), c = ViewNode::make(), d = ViewNode::make();
    root.add (a);
    root.add (b, 0);
    root.add (c, 1);
    root.add (d, 99); // outside the list: appended, as the component is

    // a at 0 gives a; b at 0 gives b, a; c at 1 gives b, c, a; and d goes last.
    const std::vector<trellis::ShadowView*> expected { b.shadow.get(), c.shadow.get(), a.shadow.get(), d.shadow.get() };
    EXPECT_EQ (root.shadow->getChildren(), expected);

    // At every index the shadow list, the Yoga node and the component child must match.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (YGNodeGetChild (root.shadow->getYogaNode(), (uint32_t) i), expected[(size_t) i]->getYogaNode());
        EXPECT_EQ (root.view->getChildComponent (i), expected[(size_t) i]->getView());
    }
}

TEST (ShadowViewTree, RemovalMovesAndDeletionKeepTheTreesInStep)
{
    auto root = ViewNode::make();
    auto other = ViewNode::make();
    auto a = ViewNode::make(), b = ViewNode::make();
    root.add (a);
    root.add (b);

    // Removing a node that is not a child changes nothing.
    root.shadow->removeChild (other.shadow.get());
    EXPECT_EQ (root.shadow->getChildren().size(), 2u);

    // A node added elsewhere leaves its old parent first.
    other.shadow->addChild (a.shadow.get(), -1);
    EXPECT_EQ (root.shadow->getChildren(), std::vector<trellis::ShadowView*> { b.shadow.get() });
    EXPECT_EQ (YGNodeGetChildCount (root.shadow->getYogaNode()), 1u);
    EXPECT_EQ (YGNodeGetParent (a.shadow->getYogaNode()), other.shadow->getYogaNode());

    // A node deleted without removeChild leaves its parent's list too.
    b.shadow.reset();
    b.view.reset();
    EXPECT_TRUE (root.shadow->getChildren().empty());
    EXPECT_EQ (YGNodeGetChildCount (root.shadow->getYogaNode()), 0u);
    // A layout pass still runs over the shortened tree.
    root.layOut (100.0f, 100.0f);

    other.shadow.reset();
    // Deleting the parent detaches a's Yoga node, so a can be added to another parent again.
    EXPECT_EQ (YGNodeGetParent (a.shadow->getYogaNode()), nullptr);
    root.add (a);
    EXPECT_EQ (root.shadow->getChildren().size(), 1u);
}

TEST (ShadowViewTree, MeasureHandlersMayChangeTheTreeDuringTheFlush)
{
    auto root = ViewNode::make();
    auto first = ViewNode::make(), second = ViewNode::make(), third = ViewNode::make();
    root.set ("flex-direction", "column");

    for (auto* node : { &first, &second, &third })
    {
        node->set ("height", 10.0);
        root.add (*node);
    }

    // The first view's handler removes the second and then its own view and node.
    klvtest::ScriptCallback onMeasure;
    onMeasure.action = [&]
    {
        second.shadow.reset();
        second.view.reset();
        first.shadow.reset();
        first.view.reset();
    };
    // onMeasure runs during the layout flush.
    first.set ("onMeasure", onMeasure.asVar());

    root.layOut (50.0f, 100.0f);

    // The handler runs once, for the first node only.
    EXPECT_EQ (onMeasure.events.size(), 1u);
    // third keeps the box computed while all three children were there: y 20 = 2 × 10.
    EXPECT_EQ (third.view->getBounds(), juce::Rectangle<int> (0, 20, 50, 10));
    EXPECT_EQ (root.shadow->getChildren(), std::vector<trellis::ShadowView*> { third.shadow.get() });
}

TEST (BoundsAnimator, Easings)
{
    struct Case { int easing; double t, expected; };
    // quadraticIn is t², 0.25² = 0.0625; quadraticOut is 1 - (1 - t)², 0.4375; quadraticInOut is
    // 2t² below 0.5, 0.125, and 1 - 2(1 - t)² above it, 0.875; an unknown easing such as 7 acts as
    // linear.
    const Case cases[] = {
        { BoundsAnimator::linear, 0.3, 0.3 },
        { BoundsAnimator::quadraticIn, 0.25, 0.0625 },
        { BoundsAnimator::quadraticOut, 0.25, 0.4375 },
        { BoundsAnimator::quadraticInOut, 0.25, 0.125 },
        { BoundsAnimator::quadraticInOut, 0.5, 0.5 },
        { BoundsAnimator::quadraticInOut, 0.75, 0.875 },
        { 7, 0.3, 0.3 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (BoundsAnimator::ease (c.t, c.easing), c.expected) << c.easing << " at " << c.t;
}

TEST (BoundsAnimator, StepsInterpolateAndEndExactlyOnTheTarget)
{
    std::vector<juce::Rectangle<float>> steps;
    const auto before = juce::Time::getMillisecondCounterHiRes();
    BoundsAnimator animator ({ 0.0f, 0.0f, 10.0f, 10.0f }, { 100.0f, 40.0f, 30.0f, 10.0f },
                             [&] (juce::Rectangle<float> box) { steps.push_back (box); },
                             10000.0, 45, BoundsAnimator::quadraticInOut);
    const auto after = juce::Time::getMillisecondCounterHiRes();

    // The start time lies between before and after, so half the 10000 ms after their midpoint
    // gives quadraticInOut 0.5: x 0→100 gives 50, y 0→40 gives 20, width 10→30 gives 20, and
    // height stays 10.
    animator.advanceTo ((before + after) / 2.0 + 5000.0);
    ASSERT_EQ (steps.size(), 1u);
    EXPECT_NEAR (steps[0].getX(), 50.0f, 0.1f);
    EXPECT_NEAR (steps[0].getY(), 20.0f, 0.1f);
    EXPECT_NEAR (steps[0].getWidth(), 20.0f, 0.1f);
    EXPECT_FLOAT_EQ (steps[0].getHeight(), 10.0f);

    animator.advanceTo (after + 9999.9);
    animator.advanceTo (after + 20000.0);
    // After the end time the last step must be exactly the target, with no easing rounding left.
    EXPECT_EQ (steps.back(), juce::Rectangle<float> (100.0f, 40.0f, 30.0f, 10.0f));
}

struct MoveRecorder : juce::ComponentListener
{
    // Records the x of every move, so tests can check the direction and number of animation steps.
    void componentMovedOrResized (juce::Component& c, bool, bool) override { xs.push_back (c.getX()); }
    std::vector<int> xs;
};

// The child is first placed with margin-left 100.3, then given 10 without a new pass, so each
// test's next layOut moves it from about 100 to 10. The listener is added after the first pass, so
// only later moves are recorded.
struct AnimatedTree : ::testing::Test
{
    AnimatedTree()
    {
        root.set ("flex-direction", "row");
        child.set ("width", 20.0);
        child.set ("height", 20.0);
        child.set ("margin-left", 100.3);
        root.add (child);
        root.layOut (300.0f, 100.0f);
        child.set ("margin-left", 10.0);
        child.view->addComponentListener (&moves);
    }

    // Some tests delete the child's view, so the listener is removed only if the view still
    // exists.
    ~AnimatedTree() override
    {
        if (child.view != nullptr)
            child.view->removeComponentListener (&moves);
    }

    bool pumpUntilPlaced()
    {
        // The result tells whether the child's Yoga box reached x 10 before pumping stopped.
        return klvtest::pumpMessagesUntil ([this] { return child.view->getCachedFloatBounds().getX() == 10.0f; });
    }

    ViewNode root = ViewNode::make();
    ViewNode child = ViewNode::make();
    MoveRecorder moves;
};

TEST_F (AnimatedTree, TheWholeSubtreeAnimatesToItsExactBox)
{
    // The parent's animation settings carry its children along, whatever theirs say.
    root.set ("layoutAnimated", object ({ { "duration", 300.0 }, { "frameRate", 60.0 } }));
    child.set ("layoutAnimated", false);
    child.set ("width", 25.0);
    root.layOut (300.0f, 100.0f);

    // Just after the pass the view still sits at 100 (100.3 rounded); only the animation moves it.
    EXPECT_EQ (child.view->getX(), 100);
    ASSERT_TRUE (pumpUntilPlaced()) << "the animation never ended";

    EXPECT_EQ (child.view->getCachedFloatBounds(), juce::Rectangle<float> (10.0f, 0.0f, 25.0f, 20.0f));
    EXPECT_EQ (child.view->getBounds(), juce::Rectangle<int> (10, 0, 25, 20));
    EXPECT_GT (moves.xs.size(), 2u) << "moved in steps";
    // Reverse order sorted means x never grows: the child moves steadily left.
    EXPECT_TRUE (std::is_sorted (moves.xs.rbegin(), moves.xs.rend()));
}

TEST_F (AnimatedTree, FalseOrUnplayableAnimationsPlaceAtOnce)
{
    // false, a plain number, a zero frame rate and a negative duration must each place the child
    // at once.
    const juce::var settings[] = { false, 1.0, object ({ { "frameRate", 0.0 } }), object ({ { "duration", -5.0 } }) };

    for (const auto& setting : settings)
    {
        SCOPED_TRACE (juce::JSON::toString (setting, true));
        // Each setting starts from the child placed at 100 with no animation.
        child.set ("margin-left", 100.0);
        root.set ("layoutAnimated", false);
        root.layOut (300.0f, 100.0f);

        child.set ("margin-left", 10.0);
        root.set ("layoutAnimated", setting);
        root.layOut (300.0f, 100.0f);
        EXPECT_EQ (child.view->getX(), 10);
    }
}

TEST_F (AnimatedTree, ANewPassStartsFromWhereTheViewIs)
{
    root.set ("layoutAnimated", object ({ { "duration", 2000.0 }, { "frameRate", 60.0 } }));
    root.layOut (300.0f, 100.0f);
    ASSERT_TRUE (klvtest::pumpMessagesUntil ([this] { return child.view->getX() < 100; })) << "on its way";
    const auto reached = child.view->getX();
    ASSERT_GT (reached, 10);

    child.set ("margin-left", 200.0);
    root.layOut (300.0f, 100.0f);
    // Moves recorded before the new pass are dropped, so only the new animation's steps are
    // checked.
    moves.xs.clear();
    ASSERT_TRUE (klvtest::pumpMessagesUntil ([this] { return moves.xs.size() >= 3; }));

    // The new animation heads right from where the child had reached, not from its earlier start
    // at 100.
    EXPECT_GE (moves.xs.front(), reached);
    EXPECT_TRUE (std::is_sorted (moves.xs.begin(), moves.xs.end()));
}

TEST_F (AnimatedTree, AnimationsStopTouchingViewsThatHaveGone)
{
    root.set ("layoutAnimated", true);
    root.layOut (300.0f, 100.0f);

    child.view->removeComponentListener (&moves);
    // The view is deleted mid-animation, then the root's shadow node; pumping lets the running
    // animation go on without them.
    child.view.reset();
    klvtest::pumpMessages (30);
    root.shadow.reset();
    klvtest::pumpMessages (30);

    // Once the root's shadow node is gone, the child's Yoga node has no parent.
    EXPECT_EQ (YGNodeGetParent (child.shadow->getYogaNode()), nullptr);
}

} // namespace
