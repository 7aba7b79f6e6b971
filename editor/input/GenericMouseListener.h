#pragma once

#include "editor/input/ChangeGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline
{

class ApvtsManager;

/** Edits one parameter with the mouse: a drag moves it by the pixels moved right and up,
    the wheel steps it, a Ctrl-press resets it. A press opens a change gesture that the
    release closes, or the listener's end if the release never comes; the reset and each
    wheel step have gestures of their own. A parameter id that names no parameter
    (a script typo) edits nothing. */
class GenericMouseListener : public juce::MouseListener
{
public:
    GenericMouseListener (const juce::String& paramId, ApvtsManager& manager, float sensitivity);

    /** The normalised default; a Ctrl-press writes it in a gesture of its own. */
    virtual void resetToDefault();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    virtual bool isMouseBlocked()  { return false; }
    virtual void clickedWithoutChange() {}
    /** The parameters that an edit writes, each inside the edit's gesture. */
    virtual juce::StringArray getWrittenIds()  { return { paramId }; }
    /** Real units; the parameter keeps its range. */
    virtual void applyValue (const juce::String& id, float value);

    /** Ends the gesture that a press opened, if it is still open: the component pressed
        may go before its release reaches this listener. */
    void endOpenGesture();

    bool hasOpenGesture() const noexcept  { return openGesture.isOpen(); }

    juce::String paramId;

protected:
    /** Whether the id names a parameter and the mouse is free to edit it. */
    bool canEdit();

    /** The press: the reset on Ctrl, then the gesture, remembering where it started. */
    void press (const juce::MouseEvent& e, juce::Point<int> position);

    /** The open gesture comes to hold whatever the edit writes now. */
    void includeWrittenIds()  { openGesture.include (getWrittenIds()); }

    /** Pixels moved right plus pixels moved up since the previous event. */
    int takeMovement (juce::Point<int> position);

    float startValue = 0.0f;
    juce::Point<int> lastMousePosition;
    ApvtsManager* apvtsManager;
    float sensitivity;

private:
    // The gesture the press opened, ended at the release whatever happens in between.
    ChangeGesture openGesture;

    JUCE_DECLARE_NON_COPYABLE (GenericMouseListener)
};

} // namespace tessaline
