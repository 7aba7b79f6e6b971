/*
 * Edits a parameter in its own unit, either by dragging at 150 pixels per unit or by typing a
 * number.
 */
#include "editor/values/GenericLabelView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

namespace
{
    constexpr float pixelsPerUnit = 150.0f;
}

GenericLabelView::GenericLabelView (ApvtsManager& manager)
    : ParameterLabelView (manager)
{
    setMouseListener (std::make_unique<LabelMouseListener> (manager, pixelsPerUnit, *this));
}

void GenericLabelView::commitTypedNumber (float number)
{
    if (getParameter() == nullptr)
        return;

    // The gesture wraps the single write and ends as the function returns.
    const ChangeGesture gesture (*apvtsManager, { paramId });
    apvtsManager->setValue (paramId, number);
}

} // namespace tessaline
