#pragma once

#include "editor/input/GenericMouseListener.h"
#include "editor/values/LabelViewBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tessaline
{

/** The mouse editing of a parameter label: off while its text editor is open, and a click
    that leaves the value as it was opens the editor. */
class LabelMouseListener : public GenericMouseListener
{
public:
    LabelMouseListener (ApvtsManager& manager, float sensitivity, LabelViewBase& view);

    bool isMouseBlocked() override        { return view.isEditing(); }
    void clickedWithoutChange() override  { view.showEditor(); }

private:
    LabelViewBase& view;
};

/** A label bound to the parameter named by "paramId": it shows the parameter's text and
    edits it with its kind's mouse listener. An id that names no parameter shows nothing. */
class ParameterLabelView : public LabelViewBase
{
public:
    ~ParameterLabelView() override;

    void paramIdChanged (const juce::String& newParamId) override;

protected:
    explicit ParameterLabelView (ApvtsManager& manager);

    /** Each kind hands its listener over from its own constructor. */
    void setMouseListener (std::unique_ptr<LabelMouseListener> listener);

    /** Null when "paramId" names no parameter. */
    juce::RangedAudioParameter* getParameter() const;

    juce::String getRefreshedText() override;

    ApvtsManager* apvtsManager;

private:
    std::unique_ptr<LabelMouseListener> mouseListener;
};

} // namespace tessaline
