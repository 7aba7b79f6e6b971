#include "trellis/CanvasView.h"

namespace trellis
{
namespace
{
const juce::Identifier animate ("animate");
constexpr int animationRateHz = 45;
} // namespace

CanvasView::CanvasView()
    : context (new CanvasContext())
{
}

void CanvasView::setProperty (const juce::Identifier& name, const juce::var& value)
{
    View::setProperty (name, value);

    if (name != animate)
        return;

    if (! (bool) value)
        stopTimer();
    else if (! isTimerRunning())
        startTimerHz (animationRateHz);
}

void CanvasView::paint (juce::Graphics& g)
{
    View::paint (g);

    // "onDraw" may remove this view or an ancestor: the root keeps them alive until the
    // paint is over, and the context is held here whatever happens to the view.
    const CanvasContext::Ptr drawing (context);
    drawing->beginPaint();

    {
        auto* root = findParentComponentOfClass<ViewTreeRoot>();
        const ViewTreeRoot::PaintCallbackScope scope (root);
        callScriptFunction ("onDraw", juce::var (drawing.get()), root);
    }

    if (! drawing->isTooLarge())
        g.drawImageAt (drawing->getImage(), 0, 0);
}

void CanvasView::resized()
{
    View::resized();
    context->setSize (getWidth(), getHeight());
}

void CanvasView::timerCallback()
{
    repaint();
}

} // namespace trellis
