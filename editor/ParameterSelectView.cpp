#include "editor/ParameterSelectView.h"

#include "core/ApvtsManager.h"

namespace tessaline
{

namespace
{
    /** A change gesture that ends however the write inside it ends. */
    class ChangeGesture
    {
    public:
        ChangeGesture (ApvtsManager& m, const juce::String& parameterId) : manager (m), id (parameterId)
        {
            manager.beginChangeGesture (id);
        }

        ~ChangeGesture()  { manager.endChangeGesture (id); }

    private:
        ApvtsManager& manager;
        const juce::String& id;
    };
}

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

void ParameterSelectView::setEntries (const juce::StringArray& names)
{
    comboBox.clear (juce::sendNotificationAsync);
    numEntries = names.size();

    for (int i = 0; i < numEntries; ++i)
        comboBox.addItem (names[i], i + 1);

    // Notifying: a current entry that is no longer listed is replaced by the first one.
    selectCurrent (juce::sendNotificationAsync);
}

void ParameterSelectView::update()
{
    selectCurrent (juce::dontSendNotification);
}

void ParameterSelectView::selectCurrent (juce::NotificationType notification)
{
    if (numEntries > 0)
        comboBox.setSelectedId (juce::jmax (getCurrentEntry(), 0) + 1, notification);
}

// Ids that the script's "options" or "value" add beyond the entries pick nothing, and the
// entry that is current already is not written again: that would open a gesture for nothing.
void ParameterSelectView::comboBoxChanged (juce::ComboBox*)
{
    const auto index = comboBox.getSelectedId() - 1;

    if (index < 0 || index >= numEntries || index == getCurrentEntry())
        return;

    ChangeGesture gesture (apvtsManager, parameterId);
    writeEntry (index);
}

// Host automation calls this on the audio thread: only a flag is raised there.
void ParameterSelectView::parameterChanged (const juce::String&, float)
{
    messageThreadUpdate.request();
}

} // namespace tessaline
