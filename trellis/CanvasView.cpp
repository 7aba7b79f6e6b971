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
    context->beginPaint();
    callScriptFunction ("onDraw", juce::var (context.get()), findParentComponentOfClass<ViewTreeRoot>());

    if (! context->isTooLarge())
        g.drawImageAt (context->getImage(), 0, 0);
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
