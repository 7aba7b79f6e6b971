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

    /** Held by a view while a script callback runs inside its paint: the views that the
        callback removes must outlive the paint, which the framework's paint loop still walks. */
    class PaintCallbackScope
    {
    public:
        explicit PaintCallbackScope (ViewTreeRoot* treeRoot);
        ~PaintCallbackScope();

    private:
        juce::WeakReference<ViewTreeRoot> root;

        JUCE_DECLARE_NON_COPYABLE (PaintCallbackScope)
    };

private:
    virtual void paintCallbackStarted() {}
    virtual void paintCallbackFinished() {}

    JUCE_DECLARE_WEAK_REFERENCEABLE (ViewTreeRoot)
};

inline ViewTreeRoot::PaintCallbackScope::PaintCallbackScope (ViewTreeRoot* treeRoot)
    : root (treeRoot)
{
    if (treeRoot != nullptr)
        treeRoot->paintCallbackStarted();
}

inline ViewTreeRoot::PaintCallbackScope::~PaintCallbackScope()
{
    if (auto* r = root.get())
        r->paintCallbackFinished();
}

} // namespace trellis
