#pragma once

#include "editor/input/ChangeGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline
{

class ApvtsManager;

/** Drags the group position ("Panner3D_X", "Panner3D_Y") with the mouse, one to one with
    the pan area: a drag across the whole view moves across the whole scene. A Ctrl-press
    resets the position in a gesture of its own, and the rest of that drag does nothing. */
class HandlePositionManipulator : public juce::MouseListener
{
public:
    HandlePositionManipulator (ApvtsManager& manager, juce::Component& panArea);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Ends the gestures of a drag that is under way: the icon pressed may go before its
        release reaches this listener. */
    void endDrag();

private:
    ApvtsManager& apvtsManager;
    juce::Component& view;
    float startX = 0.0f, startY = 0.0f;
    bool resetting = false;
    ChangeGesture dragGesture;

    JUCE_DECLARE_NON_COPYABLE (HandlePositionManipulator)
};

} // namespace tessaline
