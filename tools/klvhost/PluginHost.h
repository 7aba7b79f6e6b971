#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Loads one plug-in from a VST3 bundle the way a DAW does and owns the instance. */
class PluginHost
{
public:
    /** Throws HostError when the bundle is missing or holds no loadable plug-in. */
    PluginHost (const juce::File& bundle, double sampleRate, int blockSize);
    ~PluginHost();

    juce::AudioPluginInstance& getInstance()                    { return *instance; }
    const juce::PluginDescription& getDescription() const      { return description; }
    const juce::File& getBundle() const                         { return bundle; }

    /** The bundle's module library, in its architecture folder: KLV.so on Linux, KLV.vst3
        on Windows. */
    const juce::File& getModuleLibrary() const                  { return moduleLibrary; }

    /** Offers the plug-in main buses of these channel counts as a VST3 host does (the
        lowest speakers of the mask); throws when it refuses. An accepted layout is then
        taken over for rendering if the framework's host can carry it. */
    juce::var negotiateLayout (int inputs, int outputs);

    /** False after the plug-in accepted a layout that this host cannot render with. */
    bool canRender() const                                      { return renderable; }

private:
    bool offerToPlugin (int inputs, int outputs) const;
    juce::String takeOverForRendering (int inputs, int outputs);
    std::pair<int, int> heldChannelCounts() const;

    juce::File bundle, moduleLibrary;
    double sampleRate;
    int blockSize;
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    bool renderable = true;
};

} // namespace tessaline::host
