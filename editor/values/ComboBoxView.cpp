/*
 * Wraps a combo box that fills the view; each paint replays every stored property through
 * applyProperty, so a property set by the script takes effect at the next repaint. A name that is
 * not value, options, onChange or noArrow is looked up in the box and popup colour tables.
 */
#include "editor/values/ComboBoxView.h"

#include "trellis/ComboBoxProperties.h"
#include "trellis/ValueForms.h"

namespace tessaline
{

using namespace trellis::ComboBoxProperties;

ComboBoxView::ComboBoxView()
{
    addAndMakeVisible (comboBox, 1);
    comboBox.setLookAndFeel (&lookAndFeel);

    // Its keys belong to the host: the list opens by a click only.
    comboBox.setWantsKeyboardFocus (false);
}

void ComboBoxView::paint (juce::Graphics& g)
{
    View::paint (g);

    for (const auto& property : props)
        applyProperty (property.name, property.value);
}

void ComboBoxView::applyProperty (const juce::Identifier& name, const juce::var& propertyValue)
{
    // The selection is announced asynchronously, so the onChange callback runs later on the
    // message thread, not inside paint.
    if (name == value)
        comboBox.setSelectedId ((int) propertyValue, juce::sendNotificationAsync);
    else if (name == options)
        setOptions (propertyValue);
    else if (name == onChange)
        comboBox.onChange = [this] { dispatchViewEvent (onChange.toString(), comboBox.getSelectedId()); };
    else if (name == noArrow)
        comboBox.setLookAndFeel (&noArrowLookAndFeel);
    else
        applyColour (name, propertyValue);
}

void ComboBoxView::setOptions (const juce::var& list)
{
    if (const auto* items = list.getArray())
    {
        for (const auto& item : *items)
        {
            // Id 0 means no selection, and the box keeps no item without a label.
            const auto id = (int) item["value"];
            const auto label = item["label"].toString();

            if (! item.isObject() || id == 0 || label.isEmpty())
                continue;

            // Items are merged by id: a known id gets the new label, and nothing here removes ids
            // that are missing from a later list.
            if (comboBox.indexOfItemId (id) < 0)
                comboBox.addItem (label, id);
            else
                comboBox.changeItemText (id, label);
        }
    }
}

void ComboBoxView::applyColour (const juce::Identifier& name, const juce::var& colour)
{
    for (const auto& property : trellis::boxColourProperties())
        if (property.name == name)
            comboBox.setColour (property.colourId, trellis::colourOf (colour));

    // Popup colours go to both looks so the popup keeps them whichever look is in force.
    for (const auto& property : trellis::popupColourProperties())
    {
        if (property.name == name)
        {
            noArrowLookAndFeel.setColour (property.colourId, trellis::colourOf (colour));
            lookAndFeel.setColour (property.colourId, trellis::colourOf (colour));
        }
    }
}

void ComboBoxView::resized()
{
    comboBox.setBounds (getLocalBounds());
    View::resized();
}

} // namespace tessaline
