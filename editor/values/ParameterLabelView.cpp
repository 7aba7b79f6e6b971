/*
 * Binds a label to the parameter named by its paramId. The subclass constructor hands over a mouse
 * listener, which is registered on the label and its children and kept in step with paramId. The
 * label's text is the manager's value text for that id.
 */
#include "editor/values/ParameterLabelView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

LabelMouseListener::LabelMouseListener (ApvtsManager& manager, float sensitivityToUse, LabelViewBase& viewToEdit)
    : GenericMouseListener ({}, manager, sensitivityToUse), view (viewToEdit)
{
}

ParameterLabelView::ParameterLabelView (ApvtsManager& manager)
    : apvtsManager (&manager)
{
}

ParameterLabelView::~ParameterLabelView()
{
    // A listener exists only once setMouseListener has run, so a label that never set one has
    // nothing to remove here.
    if (mouseListener != nullptr)
        removeMouseListener (mouseListener.get());
}

void ParameterLabelView::setMouseListener (std::unique_ptr<LabelMouseListener> listener)
{
    mouseListener = std::move (listener);
    // The listener starts with the label's current id; later id changes reach it through
    // paramIdChanged.
    mouseListener->paramId = paramId;
    addMouseListener (mouseListener.get(), true);
}

void ParameterLabelView::paramIdChanged (const juce::String& newParamId)
{
    if (mouseListener != nullptr)
        mouseListener->paramId = newParamId;
}

juce::RangedAudioParameter* ParameterLabelView::getParameter() const
{
    return apvtsManager->getParameter (paramId);
}

juce::String ParameterLabelView::getRefreshedText()
{
    // An id that names no parameter gives an empty text, and the manager is not asked.
    return getParameter() != nullptr ? apvtsManager->getValueText (paramId) : juce::String();
}

} // namespace tessaline
