#pragma once

#include "trellis/LookAndFeel_NoArrow.h"
#include "trellis/View.h"

namespace trellis
{

/** The drop-down list of the script: a combo box filling the view, with items, selection
    and colours taken from the view's properties each time it paints, reporting the
    selected item id to the script's "onChange" function. */
class ComboBoxView : public View
{
public:
    ComboBoxView();

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }

private:
    void addOptions (const juce::var& options);
    void applyColours();

    juce::LookAndFeel_V4 lookAndFeel;
    LookAndFeel_NoArrow noArrowLookAndFeel;
    juce::ComboBox comboBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxView)
};

} // namespace trellis
