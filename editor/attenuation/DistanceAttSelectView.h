#pragma once

#include "editor/values/ParameterSelectView.h"

namespace tessaline
{

/** The curve of the gain or the EQ distance attenuation: "Cosine", "Linear" or "Off". */
class DistanceAttSelectView : public ParameterSelectView
{
public:
    DistanceAttSelectView (ApvtsManager& manager, const juce::String& curveParameterId);

private:
    int getCurrentEntry() override;
    void writeEntry (int index) override;
    juce::StringArray getWrittenIds() override;

    const juce::String curveParameterId;
    juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE (DistanceAttSelectView)
};

} // namespace tessaline
