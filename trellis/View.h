#pragma once

#include "trellis/ViewTreeRoot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace trellis
{

/** The base of every view the script can create: a component carrying the properties
    the script set on it, painting a background and border from them, placed by its
    layout node, and passing mouse, key and measure input to script callbacks stored
    as properties. */
class View : public juce::Component
{
public:
    View();

    virtual void setProperty (const juce::Identifier& name, const juce::var& value);
    virtual void addChild (View* child, int index);

    /** Stores the layout box (parent coordinates, unrounded) and applies the transform
        properties; called just before the integer bounds are set. */
    void setFloatBounds (juce::Rectangle<float> bounds);

    /** Calls the function stored under eventName, if there is one, with the event object.
        A script error thrown by it goes to the tree's root and never further. */
    void dispatchViewEvent (const juce::String& eventName, const juce::var& event);

    const juce::NamedValueSet& getProps() const noexcept { return props; }
    juce::Rectangle<float> getCachedFloatBounds() const noexcept { return cachedFloatBounds; }
    const juce::Uuid& getViewId() const noexcept { return viewId; }
    const juce::String& getRefId() const noexcept { return refId; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

protected:
    /** Calls the function stored under name, if there is one, with the argument, and
        returns whether there was one. A script error thrown by it goes to root and never
        further: it must not escape into the framework's callbacks. */
    bool callScriptFunction (const juce::String& name, const juce::var& argument, const juce::WeakReference<ViewTreeRoot>& root);

    /** Writes a property value that the view can't use to the console. Never throws: a
        property set is part of a script's commit, which an exception would abandon. */
    static void reportBadProperty (const juce::Identifier& name, const juce::String& problem);

    juce::NamedValueSet props;

private:
    void paintBorder (juce::Graphics& g) const;
    void applyTransform();

    juce::Rectangle<float> cachedFloatBounds;
    juce::Uuid viewId;
    juce::String refId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (View)
};

} // namespace trellis
