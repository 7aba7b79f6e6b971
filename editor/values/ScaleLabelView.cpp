#include "editor/values/ScaleLabelView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

namespace
{
    constexpr float pixelsPerUnit = 150.0f;

    void writeScale (ApvtsManager& manager, const juce::String& id, float normalised)
    {
        manager.beginScaleGesture();
        manager.setScale (id, normalised);
        manager.endScaleGesture();
    }
}

ScaleLabelView::ScaleLabelView (ApvtsManager& manager)
    : ParameterLabelView (manager)
{
    setMouseListener (std::make_unique<MouseListener> (manager, *this));
}

void ScaleLabelView::commitTypedNumber (float number)
{
    if (auto* parameter = getParameter())
        writeScale (*apvtsManager, paramId, parameter->convertTo0to1 (number));
}

ScaleLabelView::MouseListener::MouseListener (ApvtsManager& manager, LabelViewBase& labelView)
    : LabelMouseListener (manager, pixelsPerUnit, labelView)
{
}

void ScaleLabelView::MouseListener::resetToDefault()
{
    writeScale (*apvtsManager, paramId, apvtsManager->getDefaultValue (paramId));
}

void ScaleLabelView::MouseListener::beginChange (const juce::String&)  { apvtsManager->beginScaleGesture(); }
void ScaleLabelView::MouseListener::endChange (const juce::String&)    { apvtsManager->endScaleGesture(); }

void ScaleLabelView::MouseListener::applyValue (const juce::String& id, float value)
{
    if (auto* parameter = apvtsManager->getParameter (id))
        apvtsManager->setScale (id, parameter->convertTo0to1 (value));
}

} // namespace tessaline
