#pragma once

#include "trellis/View.h"

#include <juce_opengl/juce_opengl.h>

namespace tessaline
{

/** A dimmed overlay with a centred panel. It takes the editor's OpenGL context for its life,
    with no renderer (the 3-D view's would draw the scene into it), and lets it go on
    destruction, attached to nothing. */
class ModalView : public trellis::View
{
public:
    ModalView (juce::ValueTree& configState, juce::OpenGLContext& openGLContext);
    ~ModalView() override;

    void paint (juce::Graphics& g) override;

private:
    juce::OpenGLContext& openGLContext;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE (ModalView)
};

} // namespace tessaline
