#include "klvgui/EditorWindow.h"

#include "klvhost/CommandLine.h"

namespace tessaline::gui
{

namespace
{
    juce::XEmbedComponent* findEmbedding (juce::Component& component)
    {
        if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
            return embedding;

        for (auto* child : component.getChildren())
            if (auto* embedding = findEmbedding (*child))
                return embedding;

        return nullptr;
    }

    /** Stands in for a component's painting where another window covers it whole. */
    struct NothingToDraw : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                            { return true; }
        bool invalidate (const juce::Rectangle<int>&) override   { return true; }
        void releaseResources() override {}
    };
}

EditorWindow::EditorWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToShow, juce::Point<int> position)
    : editor (std::move (editorToShow))
{
    setOpaque (true);
    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    setBounds (editor->getBounds().withPosition (position));
    addToDesktop (0);
    setVisible (true);

    // The framework's host fills the container grey at every repaint, under the plug-in's own
    // window that covers it. Hosts made with other toolkits spend nothing there, and a live
    // resize's steps should time the plug-in's drawing, not that fill.
    if (auto* embedding = findEmbedding (*editor))
        embedding->setCachedComponentImage (new NothingToDraw());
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

juce::XEmbedComponent& EditorWindow::getEmbedding() const
{
    auto* embedding = findEmbedding (*editor);

    if (embedding == nullptr || getPeer() == nullptr)
        throw host::HostError ("the editor's window embeds no plug-in window");

    return *embedding;
}

juce::Array<juce::Point<int>> EditorWindow::takeSizesTaken()
{
    juce::Array<juce::Point<int>> taken;
    taken.swapWith (sizesTaken);
    return taken;
}

} // namespace tessaline::gui
