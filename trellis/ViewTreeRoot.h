#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trellis
{

/** What a view needs from the root of its tree: the key presses it passes on and the
    script errors of its callbacks, which must not escape into the framework's input and
    resize callbacks. The application root implements it. */
class ViewTreeRoot
{
public:
    virtual ~ViewTreeRoot() = default;

    virtual bool keyPressed (const juce::KeyPress& key) = 0;
    virtual void reportScriptError (const juce::String& eventName, const juce::String& message) = 0;

    /** Called after every view event that reached a script callback. */
    virtual void viewEventDelivered() {}

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ViewTreeRoot)
};

} // namespace trellis
