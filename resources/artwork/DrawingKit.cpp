/*
 * Builds the drawing kit: loads a font file into a typeface and throws unless it is the face the
 * style sheet names. Also makes the canvases that pictures are drawn on.
 */
#include "DrawingKit.h"

#include <stdexcept>

namespace artwork
{

DrawingKit::DrawingKit (const StyleSheet& styleToUse, const juce::File& fontFile)
    : style (styleToUse)
{
    juce::MemoryBlock data;

    if (! fontFile.loadFileAsData (data))
        throw std::runtime_error ("cannot read the font " + fontFile.getFullPathName().toStdString());

    typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

    // The captions must be set in the face the editor itself embeds.
    if (typeface == nullptr || typeface->getName() != style.text ("font"))
        throw std::runtime_error ("the font file does not hold the face " + style.text ("font").toStdString());
}

// Opaque canvases are RGB and the others ARGB; the image is cleared, so an ARGB canvas starts
// transparent.
Canvas::Canvas (int width, int height, float unitToUse, bool opaque)
    : image (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, true, juce::SoftwareImageType()),
      unit (unitToUse)
{
}

} // namespace artwork
