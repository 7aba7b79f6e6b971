#pragma once

#include "editor/values/LookAndFeelNoArrow.h"
#include "trellis/View.h"

namespace tessaline
{

/** The base of the editor's selectors: a combo box filling the view, styled from the
    script's properties. Each paint applies the properties in the order in which they were
    first set; a new label for an existing item id renames the item. */
class ComboBoxView : public trellis::View
{
public:
    ComboBoxView();

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::ComboBox& getComboBox() noexcept  { return comboBox; }

protected:
    juce::LookAndFeel_V4 lookAndFeel;
    LookAndFeelNoArrow noArrowLookAndFeel;
    juce::ComboBox comboBox;

private:
    void applyProperty (const juce::Identifier& name, const juce::var& value);
    void setOptions (const juce::var& options);
    void applyColour (const juce::Identifier& name, const juce::var& colour);

    JUCE_DECLARE_NON_COPYABLE (ComboBoxView)
};

} // namespace tessaline
