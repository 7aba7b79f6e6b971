/*
 * Tests for ImageView, which draws a picture from a source property holding either a base64 data
 * url or SVG text. Helpers build a 20 x 10 red-and-blue picture, encode it as PNG or JPEG data
 * urls, place it in a 40 x 40 view, render it, and probe pixels with a small tolerance. The tests
 * cover placement and opacity, how each kind of bad source is logged and what then stays on
 * screen, and how bad sources set through the script bridge or in a React commit are logged
 * without becoming script errors.
 */
#include "BundledRoot.h"
#include "RecordingLogger.h"
#include "Rendering.h"
#include "ScriptedRoot.h"
#include "trellis/ImageView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace
{
using klvtest::render;
using trellis::ImageView;

const auto red = juce::Colours::red;
const auto blue = juce::Colours::blue;
const auto none = juce::Colours::transparentBlack;

/** A 20 x 10 picture: red on the left half, blue on the right. */
juce::Image twoColourImage()
{
    // A cleared ARGB image, so nothing outside the two rectangles is drawn.
    juce::Image image (juce::Image::ARGB, 20, 10, true);
    juce::Graphics g (image);
    g.setColour (red);
    g.fillRect (0, 0, 10, 10);
    g.setColour (blue);
    g.fillRect (10, 0, 10, 10);
    return image;
}

juce::MemoryBlock encoded (juce::ImageFileFormat&& format)
{
    juce::MemoryOutputStream bytes;
    // Encodes a fresh picture in whatever format is passed, so the same picture exists as PNG and
    // as JPEG.
    format.writeImageToStream (twoColourImage(), bytes);
    return bytes.getMemoryBlock();
}

juce::String dataUrl (const juce::MemoryBlock& bytes, const juce::String& mediaType = "image/png")
{
    // Builds data:<type>;base64,<payload>. The media type is only a label here, as the text/plain
    // case shows.
    return "data:" + mediaType + ";base64," + juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

// Encoded once for all tests. The JPEG url carries a valid image that is not a PNG.
const auto png = encoded (juce::PNGImageFormat());
const juce::String pngUrl = dataUrl (png);
const juce::String jpegUrl = dataUrl (encoded (juce::JPEGImageFormat()), "image/jpeg");

/** The PNG with its signature intact but its later bytes cut off or damaged. */
juce::String damagedPngUrl (bool truncate)
{
    // Copies the shared PNG bytes so that damaging them leaves png itself intact for the other
    // cases.
    auto bytes = png;

    // Truncating keeps the first half of the bytes. Otherwise one byte in the middle is XORed.
    if (truncate)
        bytes.setSize (bytes.getSize() / 2);
    else
        bytes[bytes.getSize() / 2] ^= 0x5a;

    return dataUrl (bytes);
}
// The same picture as SVG text, sized 20 x 10 to match the PNG.
const juce::String svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
                         R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>)"
                         R"(<rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)";

void expectNear (const juce::Image& image, int x, int y, juce::Colour expected)
{
    SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
    const auto actual = image.getPixelAt (x, y);

    // Each channel may differ by up to 3 out of 255, which absorbs rounding from scaling and
    // blending. The trace names the probed pixel.
    for (auto [a, e] : { std::pair (actual.getAlpha(), expected.getAlpha()), std::pair (actual.getRed(), expected.getRed()),
                         std::pair (actual.getGreen(), expected.getGreen()), std::pair (actual.getBlue(), expected.getBlue()) })
        EXPECT_NEAR (a, e, 3) << actual.toString() << " instead of " << expected.toString();
}

struct Probe
{
    int x, y;
    juce::Colour colour;
};

/** An image view of 40 x 40 showing the source. */
std::unique_ptr<ImageView> imageView (const juce::var& source)
{
    auto view = std::make_unique<ImageView>();
    // The view is 40 x 40, twice the picture's size, which the placement probes rely on.
    view->setBounds (0, 0, 40, 40);
    view->setProperty ("source", source);
    return view;
}

//==============================================================================
TEST (ImageView, DrawsPngAndSvgAtThePlacement)
{
    // PNG bytes declared as text/plain still draw, so the payload decides the format, not the
    // media type.
    const struct { const char* name; juce::String source; } sources[] = {
        { "png", pngUrl },
        { "png declared as text", pngUrl.replace ("image/png", "text/plain") },
        { "svg", svg },
    };

    // The 20 x 10 picture in a 40 x 40 view.
    const struct { const char* name; juce::var placement; std::vector<Probe> probes; } placements[] = {
        { "own size from the top-left", juce::var(), { { 5, 5, red }, { 15, 5, blue }, { 5, 15, none }, { 25, 5, none } } },
        { "centred keeping proportions", 36, { { 10, 20, red }, { 30, 20, blue }, { 20, 5, none }, { 20, 35, none } } },
        { "stretched", 64, { { 10, 5, red }, { 10, 35, red }, { 30, 35, blue } } },
    };

    for (const auto& source : sources)
    {
        for (const auto& placement : placements)
        {
            SCOPED_TRACE (juce::String (source.name) + ", " + placement.name);
            auto view = imageView (source.source);

            // A void placement leaves the view's default in place.
            if (! placement.placement.isVoid())
                view->setProperty ("placement", placement.placement);

            const auto image = render (*view);

            for (const auto& probe : placement.probes)
                expectNear (image, probe.x, probe.y, probe.colour);
        }
    }
}

TEST (ImageView, OpacityOfTheViewAndOfTheDrawingMultiply)
{
    // An opacity of 0.5 is expected as alpha 64, about 255 * 0.5 * 0.5, because it counts once for
    // the view and once for the drawing. An opacity of 0 draws nothing.
    const struct { juce::var opacity; juce::Colour colour; } cases[] = { { juce::var(), red }, { 0.5, red.withAlpha ((juce::uint8) 64) }, { 0.0, none } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opacity.toString());
        auto view = imageView (pngUrl);

        if (! c.opacity.isVoid())
            view->setProperty ("opacity", c.opacity);

        expectNear (render (*view), 5, 5, c.colour);
    }
}

TEST (ImageView, BadSourcesAreReportedAndShowNothingOrThePreviousPicture)
{
    // Three report texts separate the failures. A payload that decodes but is not a readable PNG
    // clears the picture. A url that fails to decode keeps the previous picture. Text that is
    // neither a data url nor well-formed SVG clears it.
    const struct { const char* name; juce::String source; const char* report; bool keepsPicture; } cases[] = {
        { "jpeg payload", jpegUrl, "Image data url holds no PNG image.", false },
        { "truncated png", damagedPngUrl (true), "Image data url holds no PNG image.", false },
        { "damaged png", damagedPngUrl (false), "Image data url holds no PNG image.", false },
        { "empty payload", "data:image/png;base64,", "Image data url holds no PNG image.", false },
        { "no comma", "data:" + pngUrl.fromFirstOccurrenceOf (",", false, false), "Image failed to convert data url.", true },
        { "not base64", "data:image/png;base64,iVBO#w0K", "Image failed to convert data url.", true },
        { "cut short", pngUrl.dropLastCharacters (1), "Image failed to convert data url.", true },
        { "unclosed svg", svg.dropLastCharacters (6), "Image source is neither a data url nor SVG text.", false },
        { "mismatched tags", "<svg><g></svg>", "Image source is neither a data url nor SVG text.", false },
        { "other markup", "<html></html>", "Image source is neither a data url nor SVG text.", false },
        { "plain text", "picture.png", "Image source is neither a data url nor SVG text.", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts with the PNG showing, so keepsPicture can tell a kept picture from a
        // cleared one.
        auto view = imageView (pngUrl);
        klvtest::RecordingLogger log;

        EXPECT_NO_THROW (view->setProperty ("source", c.source));
        // Exactly one log line, prefixed with the property name.
        EXPECT_EQ (log.lines, juce::StringArray (juce::String ("Property \"source\": ") + c.report));
        // The property keeps the bad text even though nothing is drawn from it.
        EXPECT_EQ (view->getProps()["source"], juce::var (c.source));
        expectNear (render (*view), 5, 5, c.keepsPicture ? red : none);

        view->setProperty ("source", svg);
        expectNear (render (*view), 5, 5, red); // a good source shows again
    }
}

TEST (ImageView, EmptySourceClearsThePictureWithoutAnError)
{
    auto view = imageView (pngUrl);
    // An empty source clears the picture and throws nothing.
    EXPECT_NO_THROW (view->setProperty ("source", ""));
    expectNear (render (*view), 5, 5, none);
}

//==============================================================================
using ImageThroughTheBridge = klvtest::ScriptedRoot;

TEST_F (ImageThroughTheBridge, badSourcesAreNoScriptErrors)
{
    // The image is created with the PNG and attached before any bad source is tried.
    evaluate ("var image = make('Image', { width: 40, height: 40, source: '" + pngUrl + "' });"
              "N.addChild(root, image);");
    auto* view = viewOf ("image");
    expectNear (render (*view), 5, 5, red);

    for (const auto& source : { jpegUrl, juce::String ("<svg><g></svg>") })
    {
        SCOPED_TRACE (source.substring (0, 20));
        klvtest::RecordingLogger log;
        // Restores the PNG first, so each bad source replaces a picture that is showing.
        eval ("N.setViewProperty(image, 'source', '" + pngUrl + "')");
        // errorOf gives "no error" when the call succeeds, so the bad source is logged once but
        // never raised in the script.
        EXPECT_EQ (errorOf ("N.setViewProperty(image, 'source', '" + source + "')"), "no error");
        EXPECT_EQ (log.lines.size(), 1);
        expectNear (render (*view), 5, 5, none);
    }
}

using ImageInReact = klvtest::BundledRoot;

TEST_F (ImageInReact, aBadSourceInACommitLeavesTheTreeStanding)
{
    const auto tree = [] (const juce::String& source)
    {
        // The source is JSON-escaped so any text forms a valid script string literal inside the
        // element.
        return "h(T.View, { refId: 'frame' }, h(T.Image, { refId: 'picture', width: 40, height: 40, source: "
               + juce::JSON::toString (source) + " }))";
    };

    render (tree (pngUrl));
    klvtest::RecordingLogger log;

    // One bad source per kind of failure. Each commit succeeds and the frame stays the root's only
    // child, so three log lines are expected in total.
    for (const auto& source : { jpegUrl, juce::String ("data:no,base64 at all"), juce::String ("<html/>") })
    {
        SCOPED_TRACE (source.substring (0, 20));
        EXPECT_EQ (renderError (tree (source)), "no error");
        ASSERT_EQ (root->getNumChildComponents(), 1) << "React kept the tree";
        EXPECT_EQ (viewByRef ("frame").getParentComponent(), root.get());
    }

    EXPECT_EQ (log.lines.size(), 3);
}

} // namespace
