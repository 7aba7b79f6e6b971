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
    if (child != editor.get() || editor->getLocalBounds() == getLocalBounds())
        return;

    sizesTaken.add ({ editor->getWidth(), editor->getHeight() });
    setSize (editor->getWidth(), editor->getHeight());
}

juce::Array<juce::Point<int>> EditorWindow::takeSizesTaken()
{
    juce::Array<juce::Point<int>> taken;
    taken.swapWith (sizesTaken);
    return taken;
}

} // namespace tessaline::gui
