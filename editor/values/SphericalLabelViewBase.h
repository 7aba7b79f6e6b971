#pragma once

#include "core/ParameterInterfaces.h"
#include "editor/input/ChangeGesture.h"
#include "editor/values/LabelViewBase.h"

namespace tessaline
{

class ApvtsManager;

/** A label for one coordinate of the group's spherical position: dragged, stepped with the
    wheel, reset to 0 with a Ctrl-press and typed. Each kind names its coordinate; every
    edit is a gesture on the whole position, which any coordinate moves. */
class SphericalLabelViewBase : public LabelViewBase
{
public:
    /** The manager's operations for one coordinate. */
    struct Coordinate
    {
        float (ISphericalPositionProvider::*get)();
        juce::String (ISphericalPositionProvider::*getText)();
        void (ISphericalPositionController::*set) (float);
        bool typedInDegrees;
    };

    SphericalLabelViewBase (ApvtsManager& manager, const Coordinate& coordinate);
    ~SphericalLabelViewBase() override;

    float getValue();
    juce::String getText();
    void setValue (float value);
    void setValueFromText (float typedNumber);

private:
    void commitTypedNumber (float number) override;
    juce::String getRefreshedText() override  { return getText(); }

    class Listener : public juce::MouseListener
    {
    public:
        explicit Listener (SphericalLabelViewBase& viewToEdit) : view (viewToEdit) {}

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    private:
        float startValue = 0.0f;
        juce::Point<int> lastMousePosition;
        SphericalLabelViewBase& view;
        ChangeGesture pressGesture;
    };

    ApvtsManager* sphericalPosition;
    const Coordinate& coordinate;
    Listener sphericalMouseListener { *this };
};

} // namespace tessaline
