#include "klvhost/EditorWindow.h"

#include "klvhost/CommandLine.h"

namespace tessaline::host
{

juce::var EditorWindow::showUntil (juce::AudioPluginInstance& instance, const juce::File& closeWhenPresent)
{
   #if JUCE_LINUX || JUCE_BSD
    // The plug-in's copy of the framework, on its own message thread, and this host's
    // both drive the editor's X window there, and X refuses it (BadAtom).
    throw HostError ("--show-editor works where the plug-in shares the host's message loop (Windows), not here");
   #endif

    // Declared before the window, so the window lets go of it before it is deleted.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());

    if (editor == nullptr)
        throw HostError ("the plug-in has no editor");

    juce::DocumentWindow window (instance.getName(), juce::Colours::black, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! closeWhenPresent.exists())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            throw HostError ("the editor stayed open without " + closeWhenPresent.getFullPathName() + " appearing");

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    auto* result = new juce::DynamicObject();
    result->setProperty ("width", editor->getWidth());
    result->setProperty ("height", editor->getHeight());
    return result;
}

} // namespace tessaline::host
