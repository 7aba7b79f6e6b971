#pragma once

#include "trellis/CanvasContext.h"
#include "trellis/View.h"

namespace trellis
{

/** A view whose content the script draws: every paint hands the drawing context to the
    "onDraw" function, then shows the context's image. "animate" repaints it 45 times a
    second. */
class CanvasView : public View, public juce::Timer
{
public:
    CanvasView();

    void setProperty (const juce::Identifier& name, const juce::var& value) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    CanvasContext& getContext() noexcept { return *context; }

private:
    void timerCallback() override;

    CanvasContext::Ptr context;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanvasView)
};

} // namespace trellis
