#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace tessaline::gui
{

/** A top-level window without decorations at a fixed place on the screen, holding a
    plug-in's editor as a DAW's plug-in window does, and following the editor's size. */
class EditorWindow : public juce::Component
{
public:
    /** Shows the editor with the window's top-left corner at this point of the screen. */
    EditorWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToShow, juce::Point<int> position);
    ~EditorWindow() override;

    void paint (juce::Graphics& g) override;
    void childBoundsChanged (juce::Component* child) override;

    /** The sizes the window has taken, in order, since it opened or since this was last
        asked; its size at opening is not among them. */
    juce::Array<juce::Point<int>> takeSizesTaken();

    juce::AudioProcessorEditor& getEditor() const noexcept  { return *editor; }

    /** The container of the plug-in's own window, in which the framework's host embeds it. */
    juce::XEmbedComponent& getEmbedding() const;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Array<juce::Point<int>> sizesTaken;
};

} // namespace tessaline::gui
