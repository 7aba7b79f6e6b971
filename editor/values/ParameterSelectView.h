#pragma once

#include "core/SceneUpdate.h"
#include "editor/values/ComboBoxView.h"

namespace tessaline
{

class ApvtsManager;

/** A selector of one parameter's entries: shows the current entry (the first while the
    current one is not listed), follows the parameter from any thread without writing, and
    writes a pick that differs from the parameter inside a change gesture. A new list whose
    entries leave out the current one switches the parameter to its first entry, in the
    same way. */
class ParameterSelectView : public ComboBoxView,
                            private juce::ComboBox::Listener,
                            private juce::AudioProcessorValueTreeState::Listener
{
public:
    ~ParameterSelectView() override;

    /** Shows the current entry without writing; on the message thread. */
    void update();

protected:
    ParameterSelectView (ApvtsManager& manager, const juce::String& parameterId);

    /** Replaces the entries (item i + 1 is entry i) and selects the current one. Call it
        from the subclass's constructor, once the entries can be read. */
    void setEntries (const juce::StringArray& names);

    /** The parameter's entry, or -1 when it is not listed. */
    virtual int getCurrentEntry() = 0;

    /** Writes entry index to the parameter; a gesture is open around it. */
    virtual void writeEntry (int index) = 0;

    /** The parameters that writeEntry() writes, each inside the gesture. */
    virtual juce::StringArray getWrittenIds()  { return { parameterId }; }

    ApvtsManager& apvtsManager;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void write (int index);

    const juce::String parameterId;
    int numEntries = 0;
    MessageThreadUpdate<ParameterSelectView> messageThreadUpdate { *this };

    JUCE_DECLARE_NON_COPYABLE (ParameterSelectView)
};

} // namespace tessaline
