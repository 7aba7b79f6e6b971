/*
 * Tests for CanvasView run real script functions: each test installs a function as the view's
 * "onDraw", paints the view into an image, then checks pixels, ink bounds, script errors or the
 * context's font. The Canvas fixture shares one script engine and one canvas across its helpers.
 * onDraw wraps the body in try/catch so that a thrown error is stored in the global `error`, and
 * scriptError reads it back after the paint. Later tests cover the state kept between paints,
 * resizing, the size bound, argument checks, the lifetime of a kept context, error reporting to a
 * root, registration and the animate timer.
 */
#include "Pixels.h"
#include "support/MessagePump.h"
#include "trellis/CanvasView.h"
#include "trellis/ReactApplicationRoot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
using trellis::CanvasContext;
using trellis::CanvasView;
using ::testing::HasSubstr;

const juce::Colour black (0xff000000);
const juce::Colour red (0xffff0000);
const juce::Colour blue (0xff0000ff);
const juce::Colour green (0xff00ff00);

juce::Image render (CanvasView& canvas)
{
    // The image starts fully transparent, so any pixel with alpha above 0 was put there by this
    // paint; inkBounds and the empty-colour checks rely on that.
    juce::Image image (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
    juce::Graphics g (image);
    canvas.paintEntireComponent (g, false);
    return image;
}

/** A pixel that must be covered in a colour, or left transparent when colour is empty. */
struct Pixel
{
    // Pixel coordinates in the rendered image; an empty colour means only alpha 0 is required.
    int x, y;
    std::optional<juce::Colour> colour;
};

// Coloured entries compare the full ARGB value, while empty entries compare alpha alone, so a
// transparent pixel passes whatever its RGB is. Each failure message carries the coordinates and
// the actual colour.
void expectPixels (const juce::Image& image, std::initializer_list<Pixel> pixels)
{
    for (const auto& p : pixels)
    {
        const auto actual = image.getPixelAt (p.x, p.y);
        const auto where = juce::String (p.x) + ", " + juce::String (p.y) + ": " + actual.toDisplayString (true);

        if (p.colour)
            EXPECT_EQ (actual.getARGB(), p.colour->getARGB()) << where;
        else
            EXPECT_EQ (actual.getAlpha(), 0) << where;
    }
}

/** The smallest box holding every pixel that is not transparent. */
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    // Starts empty, and the first ink pixel seeds a 1 x 1 box explicitly rather than relying on a
    // union with the empty default. A fully transparent image returns an empty box, which the
    // tests read as "nothing drawn".
    juce::Rectangle<int> bounds;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

/** Canvases drawn by real script functions through the script engine. */
class Canvas : public ::testing::Test
{
protected:
    // Runs the code through the engine's global eval, so the result is the value of the code's
    // last expression.
    juce::var eval (const juce::String& code) { return engine.invoke ("eval", { code }); }

    /** Makes `function (ctx) { body }` the canvas's "onDraw"; a script error it throws is
        kept in the global `error`. */
    void onDraw (CanvasView& view, const juce::String& body)
    {
        // Cleared before each install so that an error from an earlier draw cannot be read as this
        // one's. The newlines around the body keep a trailing line comment in it from swallowing
        // the closing brace.
        eval ("error = undefined");
        view.setProperty ("onDraw", eval ("(function (ctx) { try {\n" + body + "\n} catch (e) { error = e.message; } })"));
    }

    // Gives an empty string when nothing was thrown, otherwise the stored message converted to a
    // string.
    juce::String scriptError() { return eval ("error === undefined ? '' : String(error)").toString(); }

    /** A canvas of the given size painted once with the body as its "onDraw". */
    juce::Image draw (const juce::String& body, int width = 60, int height = 60)
    {
        // Draws on the fixture's own canvas, so its kept image and settings carry from one draw
        // call to the next within a test; the size is set before the function is installed and the
        // view painted.
        canvas.setSize (width, height);
        onDraw (canvas, body);
        auto image = render (canvas);
        EXPECT_EQ (scriptError(), "") << body;
        return image;
    }

    // Declared before the canvas, so the canvas is destroyed first (members are destroyed in
    // reverse order).
    trellis::EcmascriptEngine engine;
    CanvasView canvas;
};

//==============================================================================
TEST_F (Canvas, drawingCallsFromScriptReachThePixels)
{
    // Each case gets a fresh 60 x 60 view, so nothing carries between cases. Worked examples:
    // fillRect(10, 10, 20, 10) covers x 10..29 and y 10..19, so (29, 19) is red and (30, 10) and
    // (10, 20) are clear. strokeRect with width 3 inks x 10..12 on the left edge and 27..29 on the
    // right. Two setTransform calls of (10, 20) put fillRect(0, 0, 5, 5) at 20..24, 40..44.
    // translate(30, 10) then rotate(pi/2) maps (x, y) to (30 - y, 10 + x), so the 10 x 4 rect
    // lands at x 26..30, y 10..20.
    const struct
    {
        const char* name;
        const char* body;
        std::initializer_list<Pixel> pixels;
    } cases[] = {
        { "fillRect in the fill colour",
          "ctx.__setFillStyle('ffff0000'); ctx.fillRect(10, 10, 20, 10);",
          { { 10, 10, red }, { 29, 19, red }, { 30, 10, {} }, { 10, 20, {} }, { 9, 10, {} } } },
        { "opaque black by default",
          "ctx.fillRect(0, 0, 5, 5); ctx.beginPath(); ctx.moveTo(10.5, 0); ctx.lineTo(10.5, 20); ctx.stroke();",
          { { 2, 2, black }, { 10, 10, black }, { 9, 10, {} }, { 11, 10, {} } } },
        { "strokeRect draws inside the rectangle",
          "ctx.__setStrokeStyle('ff0000ff'); ctx.__setLineWidth(3); ctx.strokeRect(10, 10, 20, 20);",
          { { 10, 20, blue }, { 12, 20, blue }, { 13, 20, {} }, { 9, 20, {} }, { 27, 20, blue }, { 26, 20, {} }, { 20, 29, blue } } },
        { "lineWidth 2.7 strokes 2 pixels",
          "ctx.__setStrokeStyle('ff0000ff'); ctx.__setLineWidth(2.7); ctx.strokeRect(10, 10, 20, 20);",
          { { 10, 20, blue }, { 11, 20, blue }, { 12, 20, {} } } },
        { "filled path",
          "ctx.__setFillStyle('ff00ff00'); ctx.beginPath(); ctx.moveTo(0, 0); ctx.lineTo(40, 0); ctx.lineTo(0, 40); ctx.closePath(); ctx.fill();",
          { { 5, 5, green }, { 30, 5, green }, { 35, 35, {} }, { 25, 25, {} } } },
        { "stroked path in the stroke colour and width",
          "ctx.__setStrokeStyle('ffff0000'); ctx.__setLineWidth(4); ctx.moveTo(0, 20); ctx.lineTo(40, 20); ctx.stroke();",
          { { 20, 18, red }, { 20, 21, red }, { 20, 16, {} }, { 20, 23, {} }, { 45, 20, {} } } },
        { "quadratic curve through its control point's pull",
          "ctx.__setLineWidth(3); ctx.moveTo(0, 30); ctx.quadraticCurveTo(20, -10, 40, 30); ctx.stroke();",
          { { 20, 10, black }, { 20, 30, {} }, { 20, 5, {} } } },
        { "arc 10, 10, 5, 0, pi is the right half of the circle round (15, 15), from its top",
          "ctx.__setLineWidth(3); ctx.beginPath(); ctx.arc(10, 10, 5, 0, Math.PI, true); ctx.stroke();",
          { { 19, 15, black }, { 19, 14, black }, { 16, 9, black }, { 16, 20, black },
            { 10, 15, {} }, { 11, 15, {} }, { 13, 9, {} }, { 13, 20, {} }, { 15, 15, {} }, { 6, 4, {} } } },
        { "arc angles far beyond one turn",
          "ctx.__setLineWidth(3); ctx.arc(10, 10, 5, 1e7, 1e7 + 1e30); ctx.stroke();",
          { { 10, 15, black }, { 19, 15, black } } },
        { "setTransform composes: twice 10, 20 is 20, 40; resetTransform restores the identity",
          "ctx.setTransform(1, 0, 10, 0, 1, 20); ctx.setTransform(1, 0, 10, 0, 1, 20); ctx.fillRect(0, 0, 5, 5);"
          "ctx.resetTransform(); ctx.__setFillStyle('ffff0000'); ctx.fillRect(0, 0, 5, 5);",
          { { 20, 40, black }, { 24, 44, black }, { 12, 22, {} }, { 0, 0, red }, { 4, 4, red } } },
        { "translate then rotate apply to the points in reverse order",
          "ctx.translate(30, 10); ctx.rotate(Math.PI / 2); ctx.fillRect(0, 0, 10, 4);",
          { { 28, 15, black }, { 27, 11, black }, { 31, 15, {} }, { 28, 21, {} }, { 5, 2, {} } } },
        { "resetTransform recovers from a transform without an inverse",
          "ctx.setTransform(0, 0, 0, 0, 0, 0); ctx.fillRect(0, 0, 10, 10); ctx.resetTransform(); ctx.fillRect(20, 20, 10, 10);",
          { { 25, 25, black }, { 5, 5, {} } } },
        { "clearRect ignores the transform",
          "ctx.fillRect(0, 0, 60, 60); ctx.translate(20, 20); ctx.clearRect(5, 5, 10, 10); ctx.clearRect(55, 55, 2e9, 2e9);",
          { { 5, 5, {} }, { 14, 14, {} }, { 4, 4, black }, { 15, 15, black }, { 27, 27, black }, { 56, 56, {} }, { 54, 54, black } } },
        { "SVG at its own size or stretched into a box",
          "var svg = \"<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='#00ff00'/></svg>\";"
          "ctx.drawImage(svg, 5, 5); ctx.drawImage(svg, 20, 30, 30, 10);",
          { { 5, 5, green }, { 14, 14, green }, { 16, 16, {} }, { 20, 30, green }, { 49, 39, green }, { 51, 35, {} }, { 35, 41, {} } } },
        { "SVG with four or six arguments at its own size",
          "var svg = \"<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='#00ff00'/></svg>\";"
          "ctx.drawImage(svg, 5, 5, 40); ctx.drawImage(svg, 30, 30, 20, 20, 0);",
          { { 5, 5, green }, { 14, 14, green }, { 16, 16, {} }, { 30, 30, green }, { 39, 39, green }, { 41, 41, {} }, { 48, 48, {} } } },
        { "drawImage of text that is no SVG draws nothing",
          "ctx.drawImage('not xml', 0, 0); ctx.drawImage('<html/>', 0, 0, 60, 60);",
          { { 0, 0, {} }, { 30, 30, {} } } },
    };

    for (const auto& c : cases)
    {
        // Names the failing case in the output, since every case shares the same assertions.
        SCOPED_TRACE (c.name);
        CanvasView view;
        view.setSize (60, 60);
        onDraw (view, c.body);
        const auto image = render (view);
        // Checks that the body ran without throwing before the pixels are compared.
        EXPECT_EQ (scriptError(), "");
        expectPixels (image, c.pixels);
    }
}

// The text's baseline is at y 40, so with a 30 pixel font its ink should end by y 41 (one pixel of
// slack) and start no higher than y 10; "MMM" must span more than 40 pixels.
TEST_F (Canvas, textIsFilledOrStrokedOnItsBaseline)
{
    const auto filled = draw ("ctx.__setFillStyle('ffff0000'); ctx.__setFont('bold 30px'); ctx.fillText('MMM', 5, 40);", 120, 60);
    const auto ink = inkBounds (filled);
    EXPECT_GE (ink.getX(), 5);
    EXPECT_LE (ink.getBottom(), 41);
    EXPECT_GE (ink.getY(), 40 - 30);
    EXPECT_GT (ink.getWidth(), 40);
    EXPECT_EQ (klvtest::mostOpaquePixel (filled), red) << "the glyphs are filled in the fill colour";

    // The clearRect is needed because draw reuses the fixture canvas, whose image from the filled
    // text is kept between paints.
    const auto stroked = draw ("ctx.__setStrokeStyle('ff0000ff'); ctx.__setLineWidth(3); ctx.__setFont('30px');"
                               "ctx.clearRect(0, 0, 120, 60); ctx.strokeText('O', 5, 40);", 120, 60);
    const auto outline = inkBounds (stroked);
    EXPECT_FALSE (outline.isEmpty());
    // An "O" that is only stroked has a transparent centre, unlike a filled one.
    EXPECT_EQ (stroked.getPixelAt (outline.getCentreX(), outline.getCentreY()).getAlpha(), 0) << "only the outline is drawn";
    EXPECT_EQ (klvtest::mostOpaquePixel (stroked), blue);
}

TEST_F (Canvas, textAlignsWithinTheLine)
{
    struct Case { const char* alignments; const char* where; };
    // Each alignments entry lists the values set in turn, and the last one counts: with "'right',
    // 'justify'" the result is still right. An empty list leaves the default, which draws on the
    // left.
    const Case cases[] = {
        { "", "left" },
        { "'left'", "left" },
        { "'start'", "left" },
        { "'right'", "right" },
        { "'end'", "right" },
        { "'center'", "centre" },
        { "'right', 'justify'", "right" },
        { "'center', 'middle'", "centre" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.alignments);
        // maxWidth 200 is the full width, so the alignment is judged across the whole canvas.
        const auto image = draw ("[" + juce::String (c.alignments) + "].forEach(function (a) { ctx.__setTextAlign(a); });"
                                 "ctx.clearRect(0, 0, 200, 40); ctx.fillText('M', 0, 30, 200);", 200, 40);
        const auto centre = inkBounds (image).getCentreX();
        // The ink's centre x decides the class: below 40 is left, above 160 is right, within 10 of
        // 100 is centre; anything else is a failure reported as "elsewhere".
        const auto where = centre < 40 ? "left" : centre > 160 ? "right" : std::abs (centre - 100) < 10 ? "centre" : "elsewhere";
        EXPECT_STREQ (where, c.where) << centre;
    }

    // With maxWidth 40 "MM MM MM" breaks over several lines, so its ink is more than twice as tall
    // as the single unwrapped line.
    const auto wrapped = inkBounds (draw ("ctx.clearRect(0, 0, 200, 100); ctx.fillText('MM MM MM', 0, 20, 40);", 200, 100));
    const auto unwrapped = inkBounds (draw ("ctx.clearRect(0, 0, 200, 100); ctx.fillText('MM MM MM', 0, 20);", 200, 100));
    EXPECT_GT (wrapped.getHeight(), unwrapped.getHeight() * 2) << "lines break beyond maxWidth";

    // Five arguments leave the width unset, so the ink matches the unwrapped text exactly.
    const auto fifthArgument = inkBounds (draw ("ctx.clearRect(0, 0, 200, 100); ctx.fillText('MM MM MM', 0, 20, 40, 0);", 200, 100));
    EXPECT_EQ (fifthArgument, unwrapped) << "only a fourth argument that is the last sets the width";
}

TEST_F (Canvas, fontTextsGiveTheirFonts)
{
    const struct
    {
        const char* text;
        float height;
        bool bold, italic;
        // An empty family means the font text named none.
        juce::String family;
    } cases[] = {
        { "bold 16px Arial", 16.0f, true, false, "Arial" },
        { "italic bold 12.5px", 12.0f, true, true, "" },
        { "normal 20px 'Serif'", 20.0f, false, false, "Serif" },
        { "  14px   Mono  ", 14.0f, false, false, "Mono" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // JSON::toString turns the font text into a quoted script string literal, so quotes and
        // spaces inside it reach __setFont intact.
        draw ("ctx.__setFont(" + juce::JSON::toString (c.text) + ")");
        // The font is read from the context after the paint, when the script's __setFont has run.
        const auto& font = canvas.getContext().getFont();
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.isBold(), c.bold);
        EXPECT_EQ (font.isItalic(), c.italic);
        EXPECT_EQ (font.getTypefaceName(), c.family);
    }

    draw ("ctx.__setFont('bold Arial')");
    // Without a pixel size, the height stays below 1.
    EXPECT_LT (canvas.getContext().getFont().getHeight(), 1.0f) << "no size in pixels";
}

TEST_F (Canvas, theScriptSeesTheMethodsInTheirOrder)
{
    // Collects the context's own keys in order, the typeof of each, and what a method returns.
    draw ("methods = Object.keys(ctx).join(' '); kinds = Object.keys(ctx).map(function (k) { return typeof ctx[k]; }).join(' ');"
          "returned = ctx.beginPath();");
    EXPECT_EQ (eval ("methods").toString(),
               "__setFillStyle __setStrokeStyle __setLineWidth __setFont __setTextAlign fillRect strokeRect clearRect "
               "beginPath lineTo moveTo arc quadraticCurveTo closePath stroke fill rotate translate setTransform "
               "resetTransform drawImage strokeText fillText");
    // 22 repeats of "function " plus a final "function" make 23 entries, one per listed key, all
    // of them functions.
    EXPECT_EQ (eval ("kinds").toString(), juce::String::repeatedString ("function ", 22) + "function");
    EXPECT_TRUE (eval ("returned === undefined").operator bool());
}

//==============================================================================
TEST_F (Canvas, everyPaintStartsFromTheDefaultStateOnTheKeptImage)
{
    // The first paint sets red fill, a translate, line width 6 and an open path, and draws a red
    // square at 30..39.
    draw ("ctx.__setFillStyle('ffff0000'); ctx.translate(30, 30); ctx.__setLineWidth(6); ctx.moveTo(0, 0); ctx.fillRect(0, 0, 10, 10);");
    const auto second = draw ("ctx.lineTo(20, 50); ctx.stroke(); ctx.fillRect(0, 0, 10, 10); ctx.strokeRect(40, 0, 10, 10);");

    // The red at (35, 35) is the kept image. Black at (5, 5) shows that fill and transform are
    // back to their defaults; (40, 5) black with (41, 5) clear shows a one-pixel line again; (10,
    // 40) clear shows the first paint's path is gone.
    expectPixels (second, { { 35, 35, red }, { 5, 5, black }, { 40, 5, black }, { 41, 5, {} }, { 10, 40, {} }, { 15, 15, {} } });
}

TEST_F (Canvas, paintWithoutOnDrawShowsTheOldImage)
{
    draw ("ctx.__setFillStyle('ffff0000'); ctx.fillRect(0, 0, 10, 10);");
    // With onDraw removed, a paint shows the image from the last draw unchanged.
    canvas.setProperty ("onDraw", juce::var());
    expectPixels (render (canvas), { { 5, 5, red }, { 15, 15, {} } });

    // A value that is not a function also draws nothing new.
    canvas.setProperty ("onDraw", 42);
    expectPixels (render (canvas), { { 5, 5, red } });
}

TEST_F (Canvas, resizesStretchTheDrawing)
{
    // Red fills the left half, x 0..49, of a 100 x 50 canvas; onDraw is then removed so that
    // resizes show only the kept image.
    draw ("ctx.__setFillStyle('ffff0000'); ctx.fillRect(0, 0, 50, 50);", 100, 50);
    canvas.setProperty ("onDraw", juce::var());

    canvas.setSize (200, 50);
    EXPECT_EQ (canvas.getContext().getImage().getBounds(), juce::Rectangle<int> (200, 50));
    // Widening to 200 stretches the red half to about x 0..99, so (90, 25) is red and (110, 25) is
    // clear.
    expectPixels (render (canvas), { { 90, 25, red }, { 110, 25, {} }, { 2, 2, red } });

    canvas.setSize (0, 0);
    // A zero size still leaves a 1 x 1 image, and a zero height alone becomes 1.
    EXPECT_EQ (canvas.getContext().getImage().getBounds(), juce::Rectangle<int> (1, 1));

    canvas.setSize (30, 0);
    EXPECT_EQ (canvas.getContext().getImage().getBounds(), juce::Rectangle<int> (30, 1));
}

TEST_F (Canvas, aCanvasOverTheBoundIsRefusedUntilItShrinks)
{
    draw ("ctx.fillRect(0, 0, 10, 10);", 40, 40);

    // One size is one pixel wider than maxSize, the other far taller than it; both must be
    // refused.
    for (const auto& size : { juce::Point<int> (CanvasContext::maxSize + 1, 40), juce::Point<int> (40, 100000) })
    {
        SCOPED_TRACE (size.toString());
        canvas.setSize (size.x, size.y);
        EXPECT_TRUE (canvas.getContext().isTooLarge());
        // The kept 40 x 40 image remains, so no image of the refused size is created.
        EXPECT_EQ (canvas.getContext().getImage().getBounds(), juce::Rectangle<int> (40, 40)) << "nothing is allocated";

        onDraw (canvas, "drawn = 'no'; ctx.fillRect(0, 0, 1, 1); drawn = 'yes';");
        // Painting into a small image with paint() avoids render, which would make an image as
        // large as the refused view.
        juce::Image image (juce::Image::ARGB, 50, 50, true);
        juce::Graphics g (image);
        canvas.paint (g);
        // fillRect throws on the refused canvas, so the line after it never runs and `drawn` stays
        // "no".
        EXPECT_THAT (scriptError().toStdString(), HasSubstr ("fillRect can't draw on a canvas larger than 8192 x 8192 pixels"));
        EXPECT_EQ (eval ("drawn"), juce::var ("no"));
        EXPECT_TRUE (inkBounds (image).isEmpty()) << "the refused canvas shows nothing";
    }

    // At exactly maxSize the canvas draws again; (5, 5) is still black from the kept image, now
    // stretched.
    const auto image = draw ("ctx.__setFillStyle('ffff0000'); ctx.fillRect(20, 0, 10, 10);", CanvasContext::maxSize, 40);
    expectPixels (image, { { 5, 5, black }, { 25, 5, red } });
}

//==============================================================================
TEST_F (Canvas, badArgumentsAreScriptErrorsThatDrawNothing)
{
    const struct { const char* call; const char* error; } cases[] = {
        { "ctx.setTransform(1, 0, 10, 0, 1)", "setTransform expects at least 6 arguments." },
        { "ctx.setTransform([1, 0, 10, 0, 1, 20])", "setTransform expects a number as argument 1." },
        { "ctx.setTransform(1, 0, 10, 0, 1, '20')", "setTransform expects a number as argument 6." },
        { "ctx.fillRect(0, 0, 10)", "fillRect expects at least 4 arguments." },
        { "ctx.fillRect(0, 0, NaN, 10)", "fillRect expects a number as argument 3." },
        { "ctx.fillRect(1e12, 0, 10, 10)", "fillRect expects a number as argument 1." },
        { "ctx.strokeRect()", "strokeRect expects at least 1 arguments." },
        { "ctx.clearRect(0, 0, {}, 10)", "clearRect expects a number as argument 3." },
        { "ctx.moveTo(0)", "moveTo expects at least 2 arguments." },
        { "ctx.lineTo(Infinity, 0)", "lineTo expects a number as argument 1." },
        { "ctx.lineTo(0, 1e39)", "lineTo expects a number as argument 2." },
        { "ctx.quadraticCurveTo(1, 2, 3)", "quadraticCurveTo expects at least 4 arguments." },
        { "ctx.arc(10, 10, 5, 0)", "arc expects at least 5 arguments." },
        { "ctx.rotate()", "rotate expects at least 1 arguments." },
        { "ctx.translate(5)", "translate expects at least 2 arguments." },
        { "ctx.drawImage('<svg/>', 0)", "drawImage expects at least 3 arguments." },
        { "ctx.drawImage(null, 0, 0)", "drawImage expects a string as argument 1." },
        { "ctx.drawImage('<svg/>', 0, 0, 10, 'tall')", "drawImage expects a number as argument 5." },
        { "ctx.fillText('a', 0)", "fillText expects at least 3 arguments." },
        { "ctx.fillText(7, 0, 0)", "fillText expects a string as argument 1." },
        { "ctx.strokeText('a', 0, 0, NaN)", "strokeText expects a number as argument 4." },
        { "ctx.__setFillStyle()", "__setFillStyle expects at least 1 arguments." },
        { "ctx.__setStrokeStyle(0xff0000ff)", "__setStrokeStyle expects a string as argument 1." },
        { "ctx.__setLineWidth('wide')", "__setLineWidth expects a number as argument 1." },
        { "ctx.__setFont()", "__setFont expects at least 1 arguments." },
        { "ctx.__setTextAlign(2)", "__setTextAlign expects a string as argument 1." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.call);
        // A fresh 20 x 20 view per case so no ink carries between cases.
        CanvasView view;
        view.setSize (20, 20);
        onDraw (view, "ctx.__setLineWidth(4); ctx.moveTo(0, 10); ctx.lineTo(20, 10);" + juce::String (c.call) + "; ctx.stroke();");
        const auto image = render (view);
        EXPECT_EQ (scriptError(), c.error);
        EXPECT_TRUE (inkBounds (image).isEmpty());
    }
}

TEST_F (Canvas, methodsBeforeTheFirstPaintOrAfterTheCanvasHasGoneAreScriptErrors)
{
    // Held by unique_ptr so the view can be destroyed mid-test while the script still holds its
    // context.
    auto view = std::make_unique<CanvasView>();
    view->setSize (20, 20);
    eval ("probe = function (ctx) { try { ctx.__setFillStyle('ffff0000'); ctx.fillRect(0, 0, 5, 5); return 'drawn'; }"
          " catch (e) { return e.message; } }");
    // The context is passed to the script before any paint, and its first call is refused with the
    // message returned by probe.
    EXPECT_EQ (engine.invoke ("probe", { juce::var (&view->getContext()) }),
               juce::var ("__setFillStyle can't draw before the canvas has been painted."));

    // Keeps the context in a script global so that probe can use it after the paint has ended.
    onDraw (*view, "kept = ctx;");
    render (*view);
    EXPECT_EQ (eval ("probe(kept)"), juce::var ("drawn")) << "between paints a kept context draws on the image";
    // With onDraw removed, the next render shows only what probe drew: red at 2..4, nothing at (7,
    // 7).
    view->setProperty ("onDraw", juce::var());
    expectPixels (render (*view), { { 2, 2, red }, { 7, 7, {} } });

    // Destroying the view while the script still holds `kept` makes the next call an error rather
    // than a draw.
    view.reset();
    EXPECT_EQ (eval ("probe(kept)"), juce::var ("__setFillStyle can't draw on a canvas that has gone."));
}

/** A root that records the script errors of the views below it. */
struct ErrorRecordingRoot : trellis::View, trellis::ViewTreeRoot
{
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void reportScriptError (const juce::String& eventName, const juce::String& message) override { errors.add (eventName + ": " + message); }

    juce::StringArray errors;
};

TEST_F (Canvas, anUncaughtErrorOfOnDrawGoesToTheRootAndNotIntoThePaint)
{
    ErrorRecordingRoot root;
    root.setSize (20, 20);
    root.addChild (&canvas, -1);
    canvas.setSize (20, 20);
    // No try/catch here, so the second fillRect's error escapes onDraw.
    canvas.setProperty ("onDraw", eval ("(function (ctx) { ctx.fillRect(0, 0, 5, 5); ctx.fillRect(0, 0); })"));

    juce::Image image;
    // The error must reach the root and not come out of the paint as a C++ exception.
    EXPECT_NO_THROW (image = render (canvas));
    ASSERT_EQ (root.errors.size(), 1);
    EXPECT_THAT (root.errors[0].toStdString(), HasSubstr ("onDraw: Error: fillRect expects at least 3 arguments."));
    // The first fillRect still drew before the error.
    expectPixels (image, { { 2, 2, black } });

    // Detaches the fixture's canvas, which outlives this local root, before the root is destroyed.
    root.removeChildComponent (&canvas);
}

TEST (CanvasRegistration, theRootMakesCanvasViews)
{
    trellis::ReactApplicationRoot root;
    auto& registry = root.getViewRegistry();
    // Creates a view by its registered name; lookup gives a pair whose first member must be a
    // CanvasView and whose second must be non-null.
    const auto id = registry.createViewInstance ("CanvasView");
    EXPECT_NE (dynamic_cast<CanvasView*> (registry.lookup (id).first), nullptr);
    EXPECT_NE (registry.lookup (id).second, nullptr);
}

//==============================================================================
/** Stands in for the window: paints the canvas whenever it asks to be repainted. */
struct PaintOnRepaint : juce::CachedComponentImage
{
    // Every invalidation paints the view at once into a throwaway 1 x 1 image, so a repaint
    // request runs onDraw with no window; false is returned from invalidateAll.
    explicit PaintOnRepaint (CanvasView& viewToPaint) : view (viewToPaint) {}

    bool invalidateAll() override
    {
        juce::Image image (juce::Image::ARGB, 1, 1, true);
        juce::Graphics g (image);
        view.paint (g);
        return false;
    }

    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void paint (juce::Graphics&) override {}
    void releaseResources() override {}

    CanvasView& view;
};

class Animation : public Canvas
{
protected:
    Animation()
    {
        canvas.setSize (10, 10);
        canvas.setVisible (true);
        // The component takes ownership of the cached image it is given.
        canvas.setCachedComponentImage (new PaintOnRepaint (canvas));
        eval ("draws = 0");
        // Counts paints in the script global `draws`, read back by draws().
        canvas.setProperty ("onDraw", eval ("(function (ctx) { draws++; })"));
    }

    int draws() { return (int) eval ("draws"); }
};

TEST_F (Animation, drawsAt45HzWhileAnimateIsTrue)
{
    // The timer must not run before animate is set, nor after it is set to false.
    EXPECT_FALSE (canvas.isTimerRunning());
    canvas.setProperty ("animate", false);
    EXPECT_FALSE (canvas.isTimerRunning()) << "false on a stopped view does nothing";

    canvas.setProperty ("animate", true);
    // Both true and 1 start it, and setting it twice keeps one timer.
    canvas.setProperty ("animate", 1);
    EXPECT_TRUE (canvas.isTimerRunning());
    // 1000 / 45 is 22 ms in integer division.
    EXPECT_EQ (canvas.getTimerInterval(), 1000 / 45);

    // Each timer tick asks for a repaint, which PaintOnRepaint turns into an onDraw call.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([this] { return draws() >= 6; })) << "it keeps repainting";

    canvas.setProperty ("animate", false);
    EXPECT_FALSE (canvas.isTimerRunning());
    const auto stopped = draws();
    // With animate off, pumping more messages adds no draws.
    klvtest::pumpMessages (100);
    EXPECT_EQ (draws(), stopped);
}

} // namespace
