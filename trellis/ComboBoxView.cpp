/*
 * Shows a combo box that fills the view, and re-reads its items, selection, colours and arrow
 * style from the view's properties on every paint. Items are added only for ids the box does not
 * hold yet. A change of selection sends the selected id to the script's onChange function through
 * the view's event dispatch.
 */
#include "trellis/ComboBoxView.h"

#include "trellis/ComboBoxProperties.h"
#include "trellis/ValueForms.h"

namespace trellis
{
using namespace ComboBoxProperties;

ComboBoxView::ComboBoxView()
{
    addAndMakeVisible (comboBox, 1);
    // Both look-and-feels are members declared before the combo box, so they are destroyed after
    // it.
    comboBox.setLookAndFeel (&lookAndFeel);

    // Its keys belong to the host: the list opens by a click only.
    comboBox.setWantsKeyboardFocus (false);
}

void ComboBoxView::paint (juce::Graphics& g)
{
    View::paint (g);

    if (const auto* list = props.getVarPointer (options))
        addOptions (*list);

    // The handler is replaced on every paint; getSelectedId gives 0 when nothing is selected.
    if (props[onChange].isMethod())
        comboBox.onChange = [this] { dispatchViewEvent (onChange.toString(), comboBox.getSelectedId()); };

    if (const auto* selected = props.getVarPointer (value))
        comboBox.setSelectedId (static_cast<int> (*selected), juce::sendNotificationAsync);

    applyColours();

    // Only the presence of the key counts; its value is ignored.
    if (props.contains (noArrow))
        comboBox.setLookAndFeel (&noArrowLookAndFeel);
}

void ComboBoxView::addOptions (const juce::var& list)
{
    if (const auto* items = list.getArray())
    {
        for (const auto& item : *items)
        {
            if (! item.isObject())
                continue;

            // The first label given for an id stays; id 0 means no selection.
            const auto id = static_cast<int> (item["value"]);
            const auto label = item["label"].toString();

            // Example: the items {value: 2, label: "A"} then {value: 2, label: "B"} add one item,
            // "A"; an item with value 0 or an empty label adds nothing.
            if (id != 0 && label.isNotEmpty() && comboBox.indexOfItemId (id) < 0)
                comboBox.addItem (label, id);
        }
    }
}

void ComboBoxView::applyColours()
{
    for (const auto& [name, colourId] : boxColourProperties())
        if (const auto* colour = props.getVarPointer (name))
            comboBox.setColour (colourId, colourOf (*colour));

    for (const auto& [name, colourId] : popupColourProperties())
    {
        if (const auto* colour = props.getVarPointer (name))
        {
            noArrowLookAndFeel.setColour (colourId, colourOf (*colour));
            // Both look-and-feels get the pop-up colours, so switching to the one without an arrow
            // keeps them.
            lookAndFeel.setColour (colourId, colourOf (*colour));
        }
    }
}

void ComboBoxView::resized()
{
    comboBox.setBounds (getLocalBounds());
    View::resized();
}

} // namespace trellis
