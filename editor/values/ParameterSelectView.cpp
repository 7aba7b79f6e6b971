#include "editor/values/ParameterSelectView.h"

#include "core/ApvtsManager.h"
#include "editor/input/ChangeGesture.h"

namespace tessaline
{

ParameterSelectView::ParameterSelectView (ApvtsManager& manager, const juce::String& id)
    : apvtsManager (manager), parameterId (id)
{
    apvtsManager.addParameterListener (parameterId, this);
    comboBox.addListener (this);
}

ParameterSelectView::~ParameterSelectView()
{
    comboBox.removeListener (this);
    apvtsManager.removeParameterListener (parameterId, this);
}

// The writes happen here and at a pick, never at a later notification of the box: one that
// was still due when a host changed the parameter would overwrite the host's value.
void ParameterSelectView::setEntries (const juce::StringArray& names)
{
    comboBox.clear (juce::dontSendNotification);
    numEntries = names.size();

    for (int i = 0; i < numEntries; ++i)
        comboBox.addItem (names[i], i + 1);

    // A current entry that is no longer listed gives way to the first one.
    if (numEntries > 0 && getCurrentEntry() < 0)
        write (0);

    update();
}

void ParameterSelectView::update()
{
    if (numEntries > 0)
        comboBox.setSelectedId (juce::jmax (getCurrentEntry(), 0) + 1, juce::dontSendNotification);
}

// Ids that the script's "options" or "value" add beyond the entries pick nothing, and the
// entry that is current already is not written again: that would open a gesture for nothing.
void ParameterSelectView::comboBoxChanged (juce::ComboBox*)
{
    const auto index = comboBox.getSelectedId() - 1;

    if (index >= 0 && index < numEntries && index != getCurrentEntry())
        write (index);
}

void ParameterSelectView::write (int index)
{
    const ChangeGesture gesture (apvtsManager, getWrittenIds());
    writeEntry (index);
}

// Host automation calls this on the audio thread: only a flag is raised there.
void ParameterSelectView::parameterChanged (const juce::String&, float)
{
    messageThreadUpdate.request();
}

} // namespace tessaline
