/*
 * Tests the native ScrollView through the ScriptedRoot fixture, building its tree with bridge
 * calls instead of rendered components. The script function build() makes an inner view inside a
 * content view inside a scroll view and attaches it to the root; the script variables inner,
 * content and scroll hold view ids that viewOf resolves through the registry. Tests check
 * scrolling direction, scrollbar colours, that layout changes keep the scroll offset, and which
 * views are destroyed when content is replaced or removed. Several tests remove the tree and call
 * build() again, so the accessors look views up anew on each call.
 */
#include "support/MessagePump.h"
#include "MouseEvents.h"
#include "Rendering.h"
#include "ScriptedRoot.h"
#include "trellis/ScrollView.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using trellis::ScrollView;
using trellis::View;

/** A scroll view of 100 x 50 whose content, 150 x 300, holds one view. */
class ScrollTree : public klvtest::ScriptedRoot
{
protected:
    ScrollTree()
    {
        // build is kept in the engine so later tests can rebuild the tree; 'flex-shrink': 0 keeps
        // the content 300 high instead of shrinking to the scroll view's 50.
        evaluate ("var inner, content, scroll;"
                  "function build() {"
                  "  inner = make('View', { height: 20 });"
                  "  content = make('ScrollViewContentView', { width: 150, height: 300, 'flex-shrink': 0 }, [inner]);"
                  "  scroll = make('ScrollView', { width: 100, height: 50 }, [content]);"
                  "  N.addChild(root, scroll);"
                  "}"
                  "build();");
    }

    ScrollView& scrollView() { return dynamic_cast<ScrollView&> (*viewOf ("scroll")); }
    juce::Viewport& viewport() { return scrollView().getViewport(); }
    View& content() { return *viewOf ("content"); }
};

TEST_F (ScrollTree, scrollsVerticallyOnly)
{
    ASSERT_EQ (viewport().getViewedComponent(), &content());
    EXPECT_EQ (viewport().getBounds(), scrollView().getLocalBounds());
    EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 0, 150, 300));
    EXPECT_TRUE (viewport().getVerticalScrollBar().isVisible());
    // The content is 150 wide against a view 100 wide, yet no horizontal bar appears.
    EXPECT_FALSE (viewport().getHorizontalScrollBar().isVisible()) << "although the content is wider than the view";

    // A negative deltaY scrolls down; any wheel with a vertical part scrolls, and a horizontal one
    // alone does nothing.
    const struct { const char* name; float deltaX, deltaY; bool scrollsDown; } wheels[] = {
        { "vertical", 0.0f, -0.5f, true },
        { "horizontal", -0.5f, 0.0f, false },
        { "diagonal", -0.5f, -0.5f, true },
    };

    for (const auto& wheel : wheels)
    {
        SCOPED_TRACE (wheel.name);
        // Each wheel starts from the top, so a positive Y afterwards comes from that wheel alone.
        viewport().setViewPosition (0, 0);
        viewport().mouseWheelMove (klvtest::mouseEventAt (viewport(), { 10.0f, 10.0f }),
                                   { wheel.deltaX, wheel.deltaY, false, false, false });

        // X stays 0 in every case, diagonal included.
        EXPECT_EQ (viewport().getViewPositionX(), 0);
        EXPECT_EQ (viewport().getViewPositionY() > 0, wheel.scrollsDown);
    }
}

TEST_F (ScrollTree, thumbColourGoesToBothScrollBars)
{
    // One property colours the thumb of both scroll bars.
    eval ("N.setViewProperty(scroll, 'scrollbar-thumb-color', 'ff102030')");

    for (auto* bar : { &viewport().getVerticalScrollBar(), &viewport().getHorizontalScrollBar() })
        EXPECT_EQ (bar->findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xff102030));
}

TEST_F (ScrollTree, layoutChangesKeepTheScrollPosition)
{
    // The content places itself at once even when asked to animate; an animated ancestor
    // takes it to its box within the animation.
    const struct { const char* name; const char* change; int contentHeight; bool waits; } changes[] = {
        { "content size", "N.setViewProperty(content, 'height', 400)", 400, false },
        { "scroll view size", "N.setViewProperty(scroll, 'width', 120)", 300, false },
        { "another view", "N.addChild(root, make('View', { width: 10 }), 0)", 300, false },
        { "animated content", "N.setViewProperty(content, 'layoutAnimated', true); N.setViewProperty(content, 'height', 400)", 400, false },
        { "animated scroll view", "N.setViewProperty(scroll, 'layoutAnimated', true); N.setViewProperty(content, 'height', 400)", 400, true },
    };

    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a freshly built tree, so earlier changes and animations don't
        // carry over.
        eval ("N.removeChild(root, scroll); build()");
        // Scrolling 60 down puts the content at y -60 in the viewport.
        viewport().setViewPosition (0, 60);
        ASSERT_EQ (content().getY(), -60);

        eval (c.change);
        // The content must keep x 0 and the -60 offset while taking the height the change gives
        // it.
        const juce::Rectangle<int> expected (0, -60, 150, c.contentHeight);

        // Only an animated ancestor moves the content later, so only that case pumps messages
        // until the box arrives.
        if (c.waits)
            klvtest::pumpMessagesUntil ([&] { return content().getBounds() == expected; });

        EXPECT_EQ (content().getBounds(), expected);
        // The cached Yoga box must carry the same offset, not the unscrolled 0.
        EXPECT_EQ (content().getCachedFloatBounds(), juce::Rectangle<float> (0.0f, -60.0f, 150.0f, (float) c.contentHeight));
        EXPECT_EQ (viewport().getViewPositionY(), 60);
    }
}

TEST_F (ScrollTree, aSecondChildReplacesTheFirst)
{
    eval ("var second = make('ScrollViewContentView', { height: 80 }); N.addChild(scroll, second)");
    auto* first = &content();
    auto* second = viewOf ("second");

    EXPECT_EQ (viewport().getViewedComponent(), second);
    EXPECT_TRUE (viewport().isParentOf (second));
    EXPECT_FALSE (viewport().isParentOf (first)) << "released from the viewport";
    EXPECT_FALSE (first->isVisible());
    // The replaced view's id still resolves through the registry.
    EXPECT_EQ (viewOf ("content"), first) << "but still held by the registry";
    EXPECT_EQ (second->getHeight(), 80);
}

TEST_F (ScrollTree, eitherContentOfAReplacementCanBeRemoved)
{
    const struct { const char* name; const char* removals; bool scrollViewStays; } cases[] = {
        { "the replaced one first", "N.removeChild(scroll, content); N.removeChild(scroll, second)", true },
        { "the shown one first", "N.removeChild(scroll, second); N.removeChild(scroll, content)", true },
        { "the scroll view with both", "N.removeChild(root, scroll)", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The registry is emptied before each case so build() starts with no views left over.
        root->resetViewRegistry();
        eval ("build(); var second = make('ScrollViewContentView', { height: 80 }); N.addChild(scroll, second)");
        // SafePointers turn null when their component is deleted, so they show afterwards which
        // views were destroyed.
        const juce::Component::SafePointer<View> scroll (viewOf ("scroll")), first (viewOf ("content")), second (viewOf ("second"));

        // Both removal orders, and removing the scroll view with both children, must run without a
        // script error.
        EXPECT_EQ (errorOf (c.removals), "no error");
        EXPECT_EQ (first.getComponent(), nullptr);
        EXPECT_EQ (second.getComponent(), nullptr);
        EXPECT_EQ (scroll != nullptr, c.scrollViewStays);

        if (auto* view = dynamic_cast<ScrollView*> (scroll.getComponent()))
        {
            // A surviving scroll view must be left showing nothing.
            EXPECT_EQ (view->getViewport().getViewedComponent(), nullptr);
        }
    }
}

TEST_F (ScrollTree, removalDestroysTheContentAndLeavesNothingDangling)
{
    const struct { const char* name; std::function<void()> remove; bool scrollViewStays; } removals[] = {
        { "the scroll view", [this] { eval ("N.removeChild(root, scroll)"); }, false },
        { "its content", [this] { eval ("N.removeChild(scroll, content)"); }, true },
        { "the whole registry", [this] { root->resetViewRegistry(); }, false },
    };

    for (const auto& removal : removals)
    {
        SCOPED_TRACE (removal.name);
        root->resetViewRegistry();
        eval ("build()");
        // inner is tracked too, since destroying the content must also destroy what it holds.
        const juce::Component::SafePointer<View> scroll (viewOf ("scroll")), content (viewOf ("content")), inner (viewOf ("inner"));

        removal.remove();

        EXPECT_EQ (content.getComponent(), nullptr) << "the registry owns the content and destroyed it";
        EXPECT_EQ (inner.getComponent(), nullptr);
        ASSERT_EQ (scroll != nullptr, removal.scrollViewStays);

        if (removal.scrollViewStays)
        {
            auto& view = dynamic_cast<ScrollView&> (*scroll);
            EXPECT_EQ (view.getViewport().getViewedComponent(), nullptr);

            // The emptied scroll view must still resize, scroll and paint with no viewed
            // component, and then accept new content.
            eval ("N.setViewProperty(scroll, 'height', 70)");
            view.getViewport().setViewPosition (0, 10);
            klvtest::render (view);

            eval ("var next = make('ScrollViewContentView', { height: 200 }); N.addChild(scroll, next)");
            EXPECT_EQ (view.getViewport().getViewedComponent(), viewOf ("next"));
        }
    }
}

} // namespace
