/*
 * Paints the about page's picture, taken from embedded data through the image cache, stretched
 * over the view's whole bounds.
 */
#include "editor/shell/AboutBGView.h"

#include <EditorData.h>

namespace tessaline
{

AboutBGView::AboutBGView()
    : image (juce::ImageCache::getFromMemory (EditorData::AboutBG_png, EditorData::AboutBG_pngSize))
{
    setBufferedToImage (true);
}

void AboutBGView::paint (juce::Graphics& g)
{
    View::paint (g);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace tessaline
