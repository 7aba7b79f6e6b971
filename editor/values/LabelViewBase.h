#pragma once

#include "editor/input/CustomizableTimer.h"
#include "trellis/View.h"

namespace tessaline
{

/** The labels' own plain look, apart from the editor's colour scheme. */
class LookAndFeelLabel : public juce::LookAndFeel_V4 {};

/** A value read-out that the user edits by typing: the text is refreshed 30 times a second
    except while the text editor is open, and what the user typed is handed to the kind as a
    number when the editor closes. The text editor opens only when a kind asks for it.
    Properties: "paramId", "color" (text colour) and "background-color". */
class LabelViewBase : public trellis::View
{
public:
    LabelViewBase();
    ~LabelViewBase() override;

    void setProperty (const juce::Identifier& name, const juce::var& value) override;
    void resized() override;

    virtual void paramIdChanged (const juce::String&) {}

    bool isEditing() const noexcept  { return editing; }
    void showEditor()                { _label.showEditor(); }
    const juce::Label& getLabel() const noexcept  { return _label; }

protected:
    /** The number the user typed: the leading number of the text, 0 when there is none.
        Called only when the text differs from what the editor opened with, and never for
        a number that is not finite ("nan", "inf", "1e999"): that writes nothing, and the
        next refresh shows the current value again. */
    virtual void commitTypedNumber (float number) = 0;

    /** The text shown; called on each refresh while the editor is closed. */
    virtual juce::String getRefreshedText() = 0;

    /** Escape commits like Return: every way out of the editor keeps what was typed. */
    class CommittingLabel : public juce::Label
    {
        void textEditorEscapeKeyPressed (juce::TextEditor& textEditor) override  { textEditorReturnKeyPressed (textEditor); }
    };

    LookAndFeelLabel labelLookAndFeel;
    CommittingLabel _label;
    CustomizableTimer refreshTimer;
    juce::String paramId;

private:
    class EntryListener : public juce::Label::Listener
    {
    public:
        explicit EntryListener (LabelViewBase& viewToCommitTo) : view (viewToCommitTo) {}

        void labelTextChanged (juce::Label*) override {}
        void editorShown (juce::Label*, juce::TextEditor& editor) override;
        void editorHidden (juce::Label*, juce::TextEditor& editor) override;

    private:
        LabelViewBase& view;
        juce::String textWhenShown;
    };

    EntryListener entryListener { *this };
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE (LabelViewBase)
};

} // namespace tessaline
