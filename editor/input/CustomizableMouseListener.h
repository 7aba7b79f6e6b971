#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessaline
{

/** A mouse listener that forwards presses, drags, releases and double clicks to functions.
    A function may delete the component it listens to: nothing here is touched after it. */
class CustomizableMouseListener : public juce::MouseListener
{
public:
    using Handler = std::function<void (const juce::MouseEvent&)>;

    void mouseDown (const juce::MouseEvent& e) override         { call (onMouseDown, e); }
    void mouseDrag (const juce::MouseEvent& e) override         { call (onMouseDrag, e); }
    void mouseUp (const juce::MouseEvent& e) override           { call (onMouseUp, e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override  { call (onMouseDoubleClick, e); }

    Handler onMouseDown, onMouseDrag, onMouseUp, onMouseDoubleClick;

private:
    // The handler runs from a copy, so it survives the listener if it deletes its owner.
    static void call (const Handler& handler, const juce::MouseEvent& e)
    {
        if (handler)
        {
            const auto copy = handler;
            copy (e);
        }
    }
};

} // namespace tessaline
