#pragma once

#include "core/ParameterInterfaces.h"
#include "editor/values/LabelViewBase.h"

namespace tessaline
{

class ApvtsManager;

/** A label for one coordinate of the group's spherical position: dragged, stepped with the
    wheel, reset to 0 with a Ctrl-press and typed. Each kind names its coordinate. */
class SphericalLabelViewBase : public LabelViewBase
{
public:
    /** The manager's operations for one coordinate. */
    struct Coordinate
    {
        float (ISphericalPositionProvider::*get)();
        juce::String (ISphericalPositionProvider::*getText)();
        void (ISphericalPositionController::*beginGesture)();
        void (ISphericalPositionController::*set) (float);
        void (ISphericalPositionController::*endGesture)();
        bool typedInDegrees;
    };

    SphericalLabelViewBase (ApvtsManager& manager, const Coordinate& coordinate);
    ~SphericalLabelViewBase() override;

    float getValue();
    juce::String getText();
    void beginGesture();
    void setValue (float value);
    void setValueFromText (float typedNumber);
    void endGesture();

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
        bool gestureOpen = false;
        SphericalLabelViewBase& view;
    };

    ApvtsManager* sphericalPosition;
    const Coordinate& coordinate;
    Listener sphericalMouseListener { *this };
};

} // namespace tessaline
