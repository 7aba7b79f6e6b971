/*
 * Lays named pictures out in a grid of equal tiles on a grey sheet, each with its name and pixel
 * size beneath. add only collects entries. render sizes the sheet from their count and hands each
 * tile's rectangle to drawTile, which fits, backs and captions the picture.
 */
#include "ContactSheet.h"

namespace artwork
{

namespace
{
constexpr int captionHeight = 34;
constexpr int spacing = 12;
constexpr int checkerSize = 8;
const juce::Colour sheetColour (0xff808489);

void fillCheckerboard (juce::Graphics& g, juce::Rectangle<int> area)
{
    // Mid greys, so that light and dark pictures both stand out.
    g.setColour (juce::Colour (0xff6e7379));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff9a9ea3));

    // Odd rows of checks start one square later, so the squares alternate; squares at the right or
    // bottom edge are clipped to the area.
    for (int y = area.getY(); y < area.getBottom(); y += checkerSize)
        for (int x = area.getX() + ((y - area.getY()) / checkerSize % 2) * checkerSize; x < area.getRight(); x += checkerSize * 2)
            g.fillRect (juce::Rectangle<int> (x, y, checkerSize, checkerSize).getIntersection (area));
}
} // namespace

ContactSheet::ContactSheet (const DrawingKit& kitToUse, int tileSizeToUse, int columnsToUse)
    : kit (kitToUse), tileSize (tileSizeToUse), columns (columnsToUse)
{
}

void ContactSheet::add (const juce::String& name, const juce::Image& picture)
{
    entries.push_back ({ name, picture });
}

juce::Image ContactSheet::render() const
{
    // Rows round up: 5 entries in 3 columns give 2 rows. With no entries the sheet is only the
    // spacing high.
    const auto rows = ((int) entries.size() + columns - 1) / columns;
    // Each tile takes its square frame and the caption band, then the spacing before the next
    // tile.
    const auto pitchX = tileSize + spacing, pitchY = tileSize + captionHeight + spacing;
    juce::Image sheet (juce::Image::RGB, spacing + columns * pitchX, spacing + rows * pitchY, false, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto column = (int) i % columns, row = (int) i / columns;
        drawTile (g, entries[i], { spacing + column * pitchX, spacing + row * pitchY, tileSize, tileSize + captionHeight });
    }

    return sheet;
}

void ContactSheet::drawTile (juce::Graphics& g, const Entry& entry, juce::Rectangle<int> tile) const
{
    const auto& picture = entry.picture;
    const auto frame = tile.removeFromTop (tileSize);

    // Small pictures are enlarged by a whole factor, so their pixels stay visible as such.
    const auto fit = juce::jmin ((float) frame.getWidth() / (float) picture.getWidth(), (float) frame.getHeight() / (float) picture.getHeight());
    // A fit of 2.7 shows a 20-pixel picture at 40 pixels; a fit below one shrinks it without
    // rounding.
    const auto scale = fit >= 1.0f ? std::floor (fit) : fit;
    const auto shown = juce::Rectangle<int> (juce::roundToInt ((float) picture.getWidth() * scale), juce::roundToInt ((float) picture.getHeight() * scale))
                           .withCentre (frame.getCentre());

    // The checkerboard covers only the picture's shown rectangle, not the whole frame.
    if (picture.hasAlphaChannel())
        fillCheckerboard (g, shown);

    g.setImageResamplingQuality (fit >= 1.0f ? juce::Graphics::lowResamplingQuality : juce::Graphics::highResamplingQuality);
    g.drawImage (picture, shown.toFloat(), juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colours::white);
    g.setFont (kit.font (13.0f));
    // The name takes the upper half of the caption band, and the size text takes the lower half.
    g.drawText (entry.name, tile.removeFromTop (captionHeight / 2), juce::Justification::centred);
    g.setFont (kit.font (11.0f));
    g.drawText (juce::String (picture.getWidth()) + " x " + juce::String (picture.getHeight()), tile, juce::Justification::centred);
}

} // namespace artwork
