/*
 * Edits one scale through the manager's setScale rather than a plain write. Typed numbers and
 * values applied by the listener are converted into the parameter's 0..1 range, and the writes are
 * grouped under a gesture on every scale id.
 */
#include "editor/values/ScaleLabelView.h"

#include "core/ApvtsManager.h"
#include "core/ParameterIds.h"

namespace tessaline
{

namespace
{
    // The drag sensitivity handed to the label listener.
    constexpr float pixelsPerUnit = 150.0f;
}

ScaleLabelView::ScaleLabelView (ApvtsManager& manager)
    : ParameterLabelView (manager)
{
    setMouseListener (std::make_unique<MouseListener> (manager, *this));
}

void ScaleLabelView::commitTypedNumber (float number)
{
    if (auto* parameter = getParameter())
    {
        const ChangeGesture gesture (*apvtsManager, ParameterIds::scaleIds());
        // convertTo0to1 maps the typed number from the parameter's own range into the 0..1 form
        // that setScale takes.
        apvtsManager->setScale (paramId, parameter->convertTo0to1 (number));
    }
}

ScaleLabelView::MouseListener::MouseListener (ApvtsManager& manager, LabelViewBase& labelView)
    : LabelMouseListener (manager, pixelsPerUnit, labelView)
{
}

void ScaleLabelView::MouseListener::resetToDefault()
{
    apvtsManager->setScale (paramId, apvtsManager->getDefaultValue (paramId));
}

juce::StringArray ScaleLabelView::MouseListener::getWrittenIds()  { return ParameterIds::scaleIds(); }

void ScaleLabelView::MouseListener::applyValue (const juce::String& id, float value)
{
    // An id with no parameter behind it is skipped rather than written.
    if (auto* parameter = apvtsManager->getParameter (id))
        apvtsManager->setScale (id, parameter->convertTo0to1 (value));
}

} // namespace tessaline
