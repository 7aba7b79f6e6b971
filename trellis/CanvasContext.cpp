/*
 * Offers an HTML-canvas-style drawing API to script as native functions registered as properties
 * of this object. Each draws through a juce::Graphics into the owned image. Every call goes
 * through a weak reference, checks that the context still exists and can draw, then reads its
 * arguments with BridgeArguments. setSize shapes the image, and beginPaint attaches a fresh
 * Graphics and resets the styles and path, so drawing works only once a paint has begun. Styles,
 * font, alignment and path persist between calls within a paint.
 */
#include "trellis/CanvasContext.h"

#include "trellis/BridgeArguments.h"
#include "trellis/ValueForms.h"

#include <cmath>
#include <optional>

namespace trellis
{
namespace
{
// Each coordinate goes through integer, so fractions are truncated toward zero and values outside
// the int range are refused.
juce::Rectangle<float> rectangleOf (const BridgeArguments& args)
{
    // Floats, so that far-off rectangles can't overflow the int edges.
    return { (float) args.integer (0), (float) args.integer (1), (float) args.integer (2), (float) args.integer (3) };
}

juce::FillType fillOf (const BridgeArguments& args)
{
    // A plain colour fill, read from a string first argument.
    return juce::FillType (colourOf (args.text (0)));
}
} // namespace

CanvasContext::CanvasContext()
{
    addMethod ("__setFillStyle", &CanvasContext::setFillStyle);
    addMethod ("__setStrokeStyle", &CanvasContext::setStrokeStyle);
    addMethod ("__setLineWidth", &CanvasContext::setLineWidth);
    addMethod ("__setFont", &CanvasContext::setFont);
    addMethod ("__setTextAlign", &CanvasContext::setTextAlign);
    addMethod ("fillRect", &CanvasContext::fillRect);
    addMethod ("strokeRect", &CanvasContext::strokeRect);
    addMethod ("clearRect", &CanvasContext::clearRect);
    addMethod ("beginPath", &CanvasContext::beginPath);
    addMethod ("lineTo", &CanvasContext::lineTo);
    addMethod ("moveTo", &CanvasContext::moveTo);
    addMethod ("arc", &CanvasContext::arc);
    addMethod ("quadraticCurveTo", &CanvasContext::quadraticCurveTo);
    addMethod ("closePath", &CanvasContext::closePath);
    addMethod ("stroke", &CanvasContext::stroke);
    addMethod ("fill", &CanvasContext::fill);
    addMethod ("rotate", &CanvasContext::rotate);
    addMethod ("translate", &CanvasContext::translate);
    addMethod ("setTransform", &CanvasContext::setTransform);
    addMethod ("resetTransform", &CanvasContext::resetTransform);
    addMethod ("drawImage", &CanvasContext::drawImage);
    addMethod ("strokeText", &CanvasContext::strokeText);
    addMethod ("fillText", &CanvasContext::fillText);
}

CanvasContext::~CanvasContext() = default;

// The lambda captures the name pointer, so name must outlive every copy of the function, as a
// string literal does.
void CanvasContext::addMethod (const char* name, Method method)
{
    // The script may keep its copy of the methods beyond the life of this context.
    const juce::WeakReference<CanvasContext> weakThis (this);

    setProperty (name, juce::var::NativeFunction ([weakThis, name, method] (const juce::var::NativeFunctionArgs& a)
    {
        const BridgeArguments args (name, a);
        auto* context = weakThis.get();

        if (context == nullptr)
            args.fail ("can't draw on a canvas that has gone");

        // Every method, style setters and path building included, fails before the first paint and
        // on an oversized canvas.
        context->requireGraphics (args);
        (context->*method) (args);
        return juce::var::undefined();
    }));
}

void CanvasContext::requireGraphics (const BridgeArguments& args) const
{
    if (tooLarge)
        args.fail ("can't draw on a canvas larger than " + juce::String (maxSize) + " x " + juce::String (maxSize) + " pixels");

    if (graphics == nullptr)
        args.fail ("can't draw before the canvas has been painted");
}

void CanvasContext::attachGraphics()
{
    // The Graphics is bound to the current image, so it is rebuilt after each rescale, and its
    // transform and clip start fresh.
    graphics = std::make_unique<juce::Graphics> (image);
    // The untransformed state, which resetTransform returns to.
    graphics->saveState();
}

void CanvasContext::beginPaint()
{
    // On an oversized canvas graphics stays null, and requireGraphics reports the size instead.
    if (! tooLarge)
        attachGraphics();

    fillStyle = {};
    strokeStyle = {};
    lineWidth = 1;
    font = {};
    textAlign = juce::Justification::left;
    path.clear();
}

void CanvasContext::setSize (int newWidth, int newHeight)
{
    // An oversized request drops the Graphics but keeps width, height and image, so a later valid
    // size compares against the last one accepted.
    tooLarge = newWidth > maxSize || newHeight > maxSize;

    if (tooLarge)
    {
        graphics.reset();
        return;
    }

    // Sizes below 1 become 1: a request of 0 × 50 gives a 1 × 50 image.
    newWidth = juce::jmax (newWidth, 1);
    newHeight = juce::jmax (newHeight, 1);

    // Returning here keeps the current Graphics and its transform.
    if (newWidth == width && newHeight == height)
        return;

    width = newWidth;
    height = newHeight;
    image = image.rescaled (width, height, juce::Graphics::highResamplingQuality);

    // Rebuilt only if one was attached; otherwise the next beginPaint attaches it.
    if (graphics != nullptr)
        attachGraphics();
}

//==============================================================================
void CanvasContext::setFillStyle (const BridgeArguments& args)   { fillStyle = fillOf (args); }
void CanvasContext::setStrokeStyle (const BridgeArguments& args) { strokeStyle = fillOf (args); }
// Truncated to an int, so 2.7 becomes 2.
void CanvasContext::setLineWidth (const BridgeArguments& args)   { lineWidth = args.integer (0); }

void CanvasContext::setFont (const BridgeArguments& args)
{
    juce::String family;
    auto size = 0;
    auto style = (int) juce::Font::plain;
    // Split on spaces only: "bold 12px Arial" gives bold style, size 12 and family Arial. The
    // family is the last token matching none of the other cases.
    auto tokens = juce::StringArray::fromTokens (args.text (0), " ", "");
    tokens.removeEmptyStrings();

    for (auto token : tokens)
    {
        token = token.unquoted();

        if (token == "bold")
            style |= juce::Font::bold;
        else if (token == "italic")
            style |= juce::Font::italic;
        else if (token.contains ("px"))
            size = token.getIntValue();
        else if (token != "normal")
            family = token;
    }

    font = juce::Font (family, (float) size, style);
}

void CanvasContext::setTextAlign (const BridgeArguments& args)
{
    const auto text = args.text (0);

    // An unrecognised value leaves the alignment unchanged.
    if (text == "left" || text == "start")
        textAlign = juce::Justification::left;
    else if (text == "right" || text == "end")
        textAlign = juce::Justification::right;
    else if (text == "center")
        textAlign = juce::Justification::horizontallyCentred;
}

//==============================================================================
void CanvasContext::fillRect (const BridgeArguments& args)
{
    const auto area = rectangleOf (args);
    // fillRect uses the whole FillType, while strokeRect, stroke and fill take only its colour.
    graphics->setFillType (fillStyle);
    graphics->fillRect (area);
}

void CanvasContext::strokeRect (const BridgeArguments& args)
{
    const auto area = rectangleOf (args);
    graphics->setColour (strokeStyle.colour);
    graphics->drawRect (area, (float) lineWidth);
}

void CanvasContext::clearRect (const BridgeArguments& args)
{
    // Clears pixels directly in the image, so the current transform does not apply. The rectangle
    // is clipped to the image and rounded to whole pixels first.
    image.clear (rectangleOf (args).getIntersection (image.getBounds().toFloat()).toNearestInt());
}

//==============================================================================
void CanvasContext::beginPath (const BridgeArguments&) { path.clear(); }
void CanvasContext::closePath (const BridgeArguments&) { path.closeSubPath(); }
void CanvasContext::moveTo (const BridgeArguments& args) { path.startNewSubPath (args.number (0), args.number (1)); }
void CanvasContext::lineTo (const BridgeArguments& args) { path.lineTo (args.number (0), args.number (1)); }

void CanvasContext::quadraticCurveTo (const BridgeArguments& args)
{
    path.quadraticTo (args.number (0), args.number (1), args.number (2), args.number (3));
}

void CanvasContext::arc (const BridgeArguments& args)
{
    const auto x = args.number (0);
    const auto y = args.number (1);
    // addArc takes the size of the bounding box, so the radius is doubled.
    const auto diameter = 2.0f * args.number (2);
    const auto start = args.number (3);
    const auto end = args.number (4);

    // The framework walks the arc in small angle steps, which never reach an end beyond
    // float precision; more than one turn draws the same circle.
    const auto sweep = juce::jlimit (-juce::MathConstants<double>::twoPi, juce::MathConstants<double>::twoPi, (double) end - (double) start);
    // remainder wraps the start into [−π, π]: a start of 7 becomes about 0.717, and an end of 8
    // then gives 1.717.
    const auto from = (float) std::remainder ((double) start, juce::MathConstants<double>::twoPi);

    // An arc that begins a path starts at its own first point, not at the origin.
    path.addArc (x, y, diameter, diameter, from, from + (float) sweep, path.isEmpty());
}

void CanvasContext::stroke (const BridgeArguments&)
{
    graphics->setColour (strokeStyle.colour);
    // Neither stroke nor fill clears the path; only beginPath does.
    graphics->strokePath (path, juce::PathStrokeType ((float) lineWidth));
}

void CanvasContext::fill (const BridgeArguments&)
{
    graphics->setColour (fillStyle.colour);
    graphics->fillPath (path);
}

//==============================================================================
void CanvasContext::rotate (const BridgeArguments& args)    { graphics->addTransform (juce::AffineTransform::rotation (args.number (0))); }
void CanvasContext::translate (const BridgeArguments& args) { graphics->addTransform (juce::AffineTransform::translation (args.number (0), args.number (1))); }

void CanvasContext::setTransform (const BridgeArguments& args)
{
    // The six numbers become the AffineTransform entries in row order, added to the current
    // transform.
    graphics->addTransform ({ args.number (0), args.number (1), args.number (2),
                              args.number (3), args.number (4), args.number (5) });
}

void CanvasContext::resetTransform (const BridgeArguments&)
{
    // Back to the saved untransformed state: exact, and also after a transform without an inverse.
    graphics->restoreState();
    // Saved again at once, so the untransformed state stays on the stack for the next reset.
    graphics->saveState();
}

//==============================================================================
void CanvasContext::drawImage (const BridgeArguments& args)
{
    // Only a call of exactly five arguments gives a box; any other draws at the natural size.
    const auto svg = args.text (0);
    // Arguments 1 and 2 are always read, so at least three are needed.
    const juce::Point<float> position (args.number (1), args.number (2));
    std::optional<juce::Rectangle<float>> area;

    if (args.count() == 5)
        area = juce::Rectangle<float> (position.x, position.y, args.number (3), args.number (4));

    // SVG that fails to parse, or yields no drawable, draws nothing and raises no error.
    const auto xml = juce::XmlDocument::parse (svg);

    if (xml == nullptr)
        return;

    const auto drawable = juce::Drawable::createFromSVG (*xml);

    if (drawable == nullptr)
        return;

    if (area)
    {
        // Stretched to fill the box exactly, ignoring the image's aspect ratio.
        drawable->setTransformToFit (*area, juce::RectanglePlacement::stretchToFit);
        drawable->draw (*graphics, 1.0f);
    }
    else
    {
        drawable->drawAt (*graphics, position.x, position.y, 1.0f);
    }
}

void CanvasContext::fillText (const BridgeArguments& args)   { drawText (args, false); }
void CanvasContext::strokeText (const BridgeArguments& args) { drawText (args, true); }

void CanvasContext::drawText (const BridgeArguments& args, bool strokeOutline)
{
    // Only a call of exactly four arguments gives a width; any other wraps at the canvas width.
    const auto text = args.text (0);
    const auto x = args.number (1);
    const auto y = args.number (2);
    const auto maxWidth = args.count() == 4 ? args.number (3) : (float) width;

    juce::GlyphArrangement glyphs;
    // y is the baseline of the first line. Lines wider than maxWidth wrap, and the alignment
    // applies within the span from x to x + maxWidth.
    glyphs.addJustifiedText (font, text, x, y, maxWidth, juce::Justification (textAlign));
    juce::Path outline;
    glyphs.createPath (outline);

    if (strokeOutline)
    {
        graphics->setColour (strokeStyle.colour);
        // Draws the glyph outlines with the current line width.
        graphics->strokePath (outline, juce::PathStrokeType ((float) lineWidth));
    }
    else
    {
        graphics->setFillType (fillStyle);
        graphics->fillPath (outline);
    }
}

} // namespace trellis
