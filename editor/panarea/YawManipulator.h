#pragma once

#include "editor/input/GenericMouseListener.h"

namespace tessaline
{

/** Turns the yaw by the angle that a drag sweeps about the pan area's centre: a clockwise
    drag on screen raises it, so the picture follows the mouse. A Ctrl-press resets the yaw
    in a gesture of its own, and the drag goes on turning it. The wheel is the base's. */
class YawManipulator : public GenericMouseListener
{
public:
    YawManipulator (ApvtsManager& manager, juce::Component& panArea);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    juce::Component& view;
};

} // namespace tessaline
