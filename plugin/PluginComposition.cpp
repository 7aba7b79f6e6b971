/*
 * Builds the plug-in's composition from two factories: one makes the engine's processor graph over
 * the given state provider, the other makes the editor for a processor together with its
 * parameter-state manager.
 */
#include "plugin/PluginComposition.h"

#include "core/ApvtsManager.h"
#include "editor/shell/KelvaneAudioProcessorEditor.h"
#include "engine/MainProcessorGraph.h"

namespace tessaline
{

Composition pluginComposition()
{
    return { [] (IProcessorStateProvider& state) -> std::unique_ptr<juce::AudioProcessor>
             {
                 return std::make_unique<MainProcessorGraph> (&state);
             },
             [] (KelvaneAudioProcessor& processor) -> juce::AudioProcessorEditor*
             {
                 return new KelvaneAudioProcessorEditor (processor, processor.getApvtsManager());
             } };
}

} // namespace tessaline
