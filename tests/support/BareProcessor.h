#pragma once

#include "core/PluginProcessor.h"

namespace klvtest
{

/** The processor without the engine and the editor, for the tests of the layers below them:
    an empty graph processes its blocks, and it makes no editor. */
class BareProcessor : public tessaline::KelvaneAudioProcessor
{
public:
    BareProcessor() : KelvaneAudioProcessor (withoutEngineOrEditor()) {}

private:
    static tessaline::Composition withoutEngineOrEditor()
    {
        return { [] (tessaline::IProcessorStateProvider&) -> std::unique_ptr<juce::AudioProcessor>
                 {
                     return std::make_unique<juce::AudioProcessorGraph>();
                 },
                 [] (tessaline::KelvaneAudioProcessor&) -> juce::AudioProcessorEditor* { return nullptr; } };
    }
};

} // namespace klvtest
