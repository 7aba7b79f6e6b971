/*
 * Draws the overlay on the editor's shared OpenGL context: paint darkens whatever lies beneath
 * with black at 0.8 alpha, then stretches the embedded panel image over the whole view, ignoring
 * its proportions.
 */
#include "editor/shell/ModalView.h"

#include <EditorData.h>

namespace tessaline
{

namespace
{
    constexpr float dimming = 0.8f;
}

ModalView::ModalView (juce::ValueTree&, juce::OpenGLContext& context)
    : openGLContext (context),
      image (juce::ImageCache::getFromMemory (EditorData::Modal_png, EditorData::Modal_pngSize))
{
    // The renderer can only change while the context is attached to nothing.
    openGLContext.detach();
    openGLContext.setRenderer (nullptr);
    openGLContext.attachTo (*this);
}

ModalView::~ModalView()
{
    // Leaves the context attached to nothing, so that the next view to take it can set its
    // renderer.
    openGLContext.detach();
}

void ModalView::paint (juce::Graphics& g)
{
    View::paint (g);
    g.fillAll (juce::Colours::black.withAlpha (dimming));
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace tessaline
