#include "trellis/ComboBoxView.h"

#include "trellis/ValueForms.h"

namespace trellis
{
namespace
{
const juce::Identifier options ("options");
const juce::Identifier onChange ("onChange");
const juce::Identifier value ("value");
const juce::Identifier noArrow ("no-arrow");

struct ColourProperty
{
    juce::Identifier name;
    int colourId;
};

const ColourProperty boxColours[] = {
    { "background-color", juce::ComboBox::backgroundColourId },
    { "color", juce::ComboBox::textColourId },
    { "arrow-color", juce::ComboBox::arrowColourId },
    { "button-color", juce::ComboBox::buttonColourId },
    { "focused-outline-color", juce::ComboBox::focusedOutlineColourId },
    { "outline-color", juce::ComboBox::outlineColourId },
};

// The highlighted row: "highlight-color" is its background, "highlight-background-color" its text.
const ColourProperty popupColours[] = {
    { "popup-color", juce::PopupMenu::backgroundColourId },
    { "highlight-color", juce::PopupMenu::highlightedBackgroundColourId },
    { "highlight-background-color", juce::PopupMenu::highlightedTextColourId },
};
} // namespace

ComboBoxView::ComboBoxView()
{
    addAndMakeVisible (comboBox, 1);
    comboBox.setLookAndFeel (&lookAndFeel);
}

void ComboBoxView::paint (juce::Graphics& g)
{
    View::paint (g);

    if (const auto* list = props.getVarPointer (options))
        addOptions (*list);

    if (props[onChange].isMethod())
        comboBox.onChange = [this] { dispatchViewEvent (onChange.toString(), comboBox.getSelectedId()); };

    if (const auto* selected = props.getVarPointer (value))
        comboBox.setSelectedId (static_cast<int> (*selected), juce::sendNotificationAsync);

    applyColours();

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

            if (id != 0 && label.isNotEmpty() && comboBox.indexOfItemId (id) < 0)
                comboBox.addItem (label, id);
        }
    }
}

void ComboBoxView::applyColours()
{
    for (const auto& [name, colourId] : boxColours)
        if (const auto* colour = props.getVarPointer (name))
            comboBox.setColour (colourId, colourOf (*colour));

    for (const auto& [name, colourId] : popupColours)
    {
        if (const auto* colour = props.getVarPointer (name))
        {
            const auto c = colourOf (*colour);
            noArrowLookAndFeel.setColour (colourId, c);
            lookAndFeel.setColour (colourId, c);
        }
    }
}

void ComboBoxView::resized()
{
    comboBox.setBounds (getLocalBounds());
    View::resized();
}

} // namespace trellis
