#include "editor/attenuation/DistanceAttSelectView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

DistanceAttSelectView::DistanceAttSelectView (ApvtsManager& manager, const juce::String& curveId)
    : ParameterSelectView (manager, curveId), curveParameterId (curveId)
{
    for (const auto curve : { AttenuationCurve::Cosine, AttenuationCurve::Linear, AttenuationCurve::Off })
        names.add (tableAt (curveNameTable(), (int) curve));

    comboBox.setTextWhenNothingSelected ("No Curve");
    comboBox.setTextWhenNoChoicesAvailable ("No Curve");
    setEntries (names);
}

// Entry i is the curve of value i.
int DistanceAttSelectView::getCurrentEntry()
{
    return names.indexOf (apvtsManager.getValueText (curveParameterId));
}

void DistanceAttSelectView::writeEntry (int index)
{
    apvtsManager.setAttenuationCurve (curveParameterId, (AttenuationCurve) index);
}

// With the link on, the other curve is written too.
juce::StringArray DistanceAttSelectView::getWrittenIds()
{
    return apvtsManager.getWrittenAttenuationIds (curveParameterId);
}

} // namespace tessaline
