/*
 * Holds a centred, non-editable label whose text a 30 Hz timer refreshes from the kind while no
 * editor is open. The entry listener marks when editing starts and, when the editor closes, parses
 * the typed text and passes it on to commitTypedNumber.
 */
#include "editor/values/LabelViewBase.h"

#include <cmath>

namespace tessaline
{

namespace
{
    constexpr int refreshHz = 30;

    const juce::Identifier paramIdProperty { "paramId" };
    const juce::Identifier colorProperty { "color" };
    const juce::Identifier backgroundColorProperty { "background-color" };
}

LabelViewBase::LabelViewBase()
{
    addAndMakeVisible (_label);
    _label.setLookAndFeel (&labelLookAndFeel);
    _label.setJustificationType (juce::Justification::centred);
    _label.setEditable (false, false, false);
    _label.addListener (&entryListener);

    refreshTimer.callback = [this]
    {
        // Skipping the refresh while editing keeps it from overwriting what the user is typing.
        if (! editing)
            _label.setText (getRefreshedText(), juce::sendNotification);
    };
    refreshTimer.startTimerHz (refreshHz);
}

LabelViewBase::~LabelViewBase()
{
    // The timer stops first so its callback cannot reach the label while the listener and the look
    // are being detached.
    refreshTimer.stopTimer();
    _label.removeListener (&entryListener);
    _label.setLookAndFeel (nullptr);
}

void LabelViewBase::setProperty (const juce::Identifier& name, const juce::var& value)
{
    View::setProperty (name, value);

    if (name == paramIdProperty)
    {
        paramId = value.toString();
        paramIdChanged (paramId);
    }
    else if (name == colorProperty)
    {
        _label.setColour (juce::Label::textColourId, juce::Colour::fromString (value.toString()));
    }
    else if (name == backgroundColorProperty)
    {
        _label.setColour (juce::Label::backgroundColourId, juce::Colour::fromString (value.toString()));
    }
}

void LabelViewBase::resized()
{
    _label.setBounds (getLocalBounds());
    View::resized();
}

void LabelViewBase::EntryListener::editorShown (juce::Label*, juce::TextEditor& editor)
{
    view.editing = true;
    textWhenShown = editor.getText();
}

// Opening and closing the editor without typing writes nothing.
void LabelViewBase::EntryListener::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // The flag is cleared before committing so that the next refresh shows the value as it was
    // written.
    view.editing = false;

    if (editor.getText() == textWhenShown)
        return;

    // Example: "-3.5 deg" commits -3.5.
    if (const auto number = editor.getText().getFloatValue(); std::isfinite (number))
        view.commitTypedNumber (number);
}

} // namespace tessaline
