/*
 * Tests trellis::TextView, which lays out and paints the text of its RawTextView children, and
 * TextShadowView, its Yoga-side node. The TextElement helper builds a text view with its shadow
 * and its raw strings. Tests then read its font, paint it into an image or ask for text layouts.
 * Others place it in a row inside a ViewNode tree and compare the box Yoga gives it with
 * measureText. The last test checks that raw text rejects properties and that the text node
 * rejects children.
 */
#include "Pixels.h"
#include "ViewTree.h"
#include "trellis/TextShadowView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace
{
using klvtest::ViewNode;
using klvtest::mostOpaquePixel;
using trellis::RawTextView;
using trellis::TextShadowView;
using trellis::TextView;

/** A text element with its raw strings, owning all of them. */
struct TextElement
{
    // Each string becomes an owned RawTextView, appended (index -1) as a child of the text view,
    // so the given order is kept.
    explicit TextElement (std::initializer_list<const char*> strings)
    {
        for (const auto* s : strings)
        {
            raw.push_back (std::make_unique<RawTextView> (s));
            text.view->addChild (raw.back().get(), -1);
        }
    }

    TextView& view() const { return static_cast<TextView&> (*text.view); }

    // Declared before raw, so the text view already exists when the constructor body adds children
    // to it.
    ViewNode text = ViewNode::make<TextView, TextShadowView>();
    std::vector<std::unique_ptr<RawTextView>> raw;
};

TEST (TextView, RawStringsAreJoinedAsTheyAre)
{
    TextElement parts { "Hello, ", "world" };
    TextElement whole { "Hello, world" };
    trellis::View other;
    // A non-text child placed among the raw strings; the equal measurement below shows it adds
    // nothing to the joined text.
    parts.view().addChild (&other, 1);

    const auto joined = parts.view().measureText (1000.0f);
    EXPECT_EQ (joined, whole.view().measureText (1000.0f));
    EXPECT_GT (joined.getWidth(), 0.0f);

    // Detached before the locals go out of scope, since other is destroyed before parts.
    parts.view().removeChildComponent (&other);
}

TEST (TextView, FontFollowsItsProperties)
{
    TextElement element { "x" };
    // Defaults: a height of 12 and a plain style.
    EXPECT_FLOAT_EQ (element.view().getFont().getHeight(), 12.0f);
    EXPECT_FALSE (element.view().getFont().isBold());

    element.text.set ("font-size", 20.0);
    // font-style takes juce::Font style flags, so 3 combines bold and italic without underline.
    element.text.set ("font-style", 3.0);
    element.text.set ("font-family", "DejaVu Serif");
    element.text.set ("kerning-factor", 0.25);

    const auto font = element.view().getFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
    EXPECT_TRUE (font.isBold());
    EXPECT_TRUE (font.isItalic());
    EXPECT_FALSE (font.isUnderlined());
    EXPECT_EQ (font.getTypefaceName(), "DejaVu Serif");
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.25f);
}

TEST (TextView, PaintsInItsColourOverItsBackground)
{
    struct Case { juce::var colour; juce::Colour expected; };
    // A void colour leaves the default, which paints black; colour strings are ARGB hex.
    const Case cases[] = { { {}, juce::Colours::black }, { "ffff9898", juce::Colour (0xffff9898) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.colour.toString());
        TextElement element { "MMMM" };
        element.view().setBounds (0, 0, 120, 40);
        element.view().setProperty ("font-size", 30.0);

        if (! c.colour.isVoid())
            element.view().setProperty ("color", c.colour);

        juce::Image image (juce::Image::ARGB, 120, 40, true);
        juce::Graphics g (image);
        element.view().paintEntireComponent (g, false);
        // mostOpaquePixel lands on a glyph, so this checks the text colour.
        EXPECT_EQ (mostOpaquePixel (image), c.expected);

        // The background is painted over the earlier text in the same image; the bottom-right
        // pixel lies outside the glyphs, so it must show lime.
        element.view().setProperty ("background-color", "ff00ff00");
        juce::Graphics over (image);
        element.view().paintEntireComponent (over, false);
        EXPECT_EQ (image.getPixelAt (119, 39), juce::Colours::lime);
    }
}

TEST (TextView, WordWrapModes)
{
    // The framework's own layout on this platform breaks by-character wraps at words too.
    struct Case { juce::var wrap; int lines; };
    // Without word-wrap the text wraps; 0 keeps one line, and every other value tried, including
    // 5, gives two lines.
    const Case cases[] = { { {}, 2 }, { 0.0, 1 }, { 1.0, 2 }, { 2.0, 2 }, { 5.0, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wrap.toString());
        TextElement element { "aaaa bbbb" };

        if (! c.wrap.isVoid())
            element.view().setProperty ("word-wrap", c.wrap);

        const auto fullWidth = element.view().measureText (1000.0f).getWidth();
        // Three quarters of the single-line width is too narrow for "aaaa bbbb", so any wrapping
        // mode pushes "bbbb" onto a second line.
        const auto layout = element.view().getTextLayout (fullWidth * 0.75f);

        EXPECT_EQ (layout.getNumLines(), c.lines);
    }
}

struct TextInTree : ::testing::Test
{
    TextInTree()
    {
        // A row with flex-start alignment keeps the text from being stretched, so its box is just
        // its measured size.
        root.set ("flex-direction", "row");
        root.set ("align-items", "flex-start");
        root.add (element.text);
    }

    juce::Rectangle<float> layOut (float width = 300.0f)
    {
        root.layOut (width, 200.0f);
        return element.view().getCachedFloatBounds();
    }

    ViewNode root = ViewNode::make();
    TextElement element { "Level" };
};

TEST_F (TextInTree, TakesTheSizeOfItsText)
{
    const auto box = layOut();
    const auto text = element.view().measureText (300.0f);

    // The box is the measured text size rounded up to whole pixels.
    EXPECT_EQ (box.getWidth(), std::ceil (text.getWidth()));
    EXPECT_EQ (box.getHeight(), std::ceil (text.getHeight()));
}

TEST_F (TextInTree, FontSizeAndTextChangesAreMeasuredAgain)
{
    const auto small = layOut();

    element.text.set ("font-size", 24.0);
    const auto large = layOut();
    // Raising the size from the default 12 to 24 must grow both sides by more than half.
    EXPECT_GT (large.getHeight(), small.getHeight() * 1.5f);
    EXPECT_GT (large.getWidth(), small.getWidth() * 1.5f);

    // As the bridge does when a raw string changes.
    element.raw.front()->setText ("Level meters");
    // Yoga reuses a cached measurement until the node is marked dirty; without this call the new
    // string would keep the old width.
    YGNodeMarkDirty (element.text.shadow->getYogaNode());
    EXPECT_GT (layOut().getWidth(), large.getWidth() * 1.5f);
}

TEST_F (TextInTree, AnUndefinedWidthGivesAFiniteBox)
{
    element.text.set ("justification", 36.0);
    // Two lines, the second longer, so the box must hold more than one line height.
    element.raw.front()->setText ("a\nbbbbbbbb");

    // With no available size at all, the measurement must still give finite extents.
    root.layOut (YGUndefined, YGUndefined);
    const auto box = element.view().getCachedFloatBounds();
    const auto measured = element.view().measureText (YGUndefined);

    EXPECT_TRUE (std::isfinite (box.getWidth()) && std::isfinite (box.getHeight()));
    EXPECT_EQ (box.getWidth(), std::ceil (measured.getWidth()));
    EXPECT_GT (box.getHeight(), 20.0f);
    // An infinite width is measured the same way as an undefined one.
    EXPECT_EQ (element.view().measureText (std::numeric_limits<float>::infinity()), measured);

    element.raw.front()->setText ({});
    // Empty text measures as an empty rectangle.
    EXPECT_EQ (element.view().measureText (YGUndefined), juce::Rectangle<float>());
}

TEST (TextErrors, RawTextTakesNoPropertiesAndTextNodesNoChildren)
{
    RawTextView raw ("a");
    try
    {
        raw.setProperty ("color", "ffff0000");
        FAIL() << "no exception";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ (e.what(), "A RawTextView can't receive properties.");
    }
    // The rejected property is not stored either.
    EXPECT_TRUE (raw.getProps().isEmpty());

    TextView view;
    TextShadowView node (&view);
    auto other = ViewNode::make();
    try
    {
        node.addChild (other.shadow.get(), -1);
        FAIL() << "no exception";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ (e.what(), "TextShadowView cannot take children.");
    }

    // A null child is ignored rather than rejected, and the Yoga node stays childless.
    EXPECT_NO_THROW (node.addChild (nullptr, 0));
    EXPECT_EQ (YGNodeGetChildCount (node.getYogaNode()), 0u);
}

} // namespace
