#pragma once

#include "editor/values/ParameterLabelView.h"

namespace tessaline
{

/** A scale ("Width", "Height" or "Depth"): every write, the reset included, goes through the
    scale links, inside a gesture on all three scales, so linked scales stay equal. */
class ScaleLabelView : public ParameterLabelView
{
public:
    explicit ScaleLabelView (ApvtsManager& manager);

    class MouseListener : public LabelMouseListener
    {
    public:
        MouseListener (ApvtsManager& manager, LabelViewBase& labelView);

        void resetToDefault() override;
        juce::StringArray getWrittenIds() override;
        void applyValue (const juce::String& id, float value) override;
    };

private:
    void commitTypedNumber (float number) override;
};

} // namespace tessaline
