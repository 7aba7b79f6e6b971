#pragma once

#include "editor/values/ParameterLabelView.h"

namespace tessaline
{

/** A rotation parameter: shown and typed in degrees, dragged and stepped around the circle. */
class RadianLabelView : public ParameterLabelView
{
public:
    explicit RadianLabelView (ApvtsManager& manager);

    /** Drags wrap around the circle; one unit of wheel delta turns by a radian. */
    class Listener : public LabelMouseListener
    {
    public:
        Listener (ApvtsManager& manager, LabelViewBase& labelView);

        void applyValue (const juce::String& id, float radians) override;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    };

private:
    void commitTypedNumber (float degrees) override;
};

} // namespace tessaline
