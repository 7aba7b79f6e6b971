#include "klvgui/EditorWindow.h"

namespace tessaline::gui
{

EditorWindow::EditorWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToShow, juce::Point<int> position)
    : editor (std::move (editorToShow))
{
    setOpaque (true);
    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    setBounds (editor->getBounds().withPosition (position));
    addToDesktop (0);
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    // The plug-in's view goes before the window it is embedded in.
    editor.reset();
}

void EditorWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void EditorWindow::childBoundsChanged (juce::Component* child)
{
    if (child == editor.get())
        setSize (editor->getWidth(), editor->getHeight());
}

} // namespace tessaline::gui
