#pragma once

#include "core/PluginProcessor.h"
#include "plugin/PluginComposition.h"
#include "support/BusLayouts.h"
#include "support/MessagePump.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace klvtest
{

/** The whole plug-in in this process on discrete buses, its parameters set by id from
    their text forms, driven block by block as a host drives it. */
class RunningProcessor
{
public:
    using Settings = std::vector<std::pair<juce::String, juce::String>>;

    RunningProcessor (int inputs, int outputs, const Settings& settings, int blockSizeToUse, double sampleRate = 48000.0)
        : blockSize (blockSizeToUse)
    {
        if (! processor.setBusesLayout (discreteLayout (inputs, outputs)))
            throw std::invalid_argument ("the processor refuses this layout");

        for (const auto& [id, text] : settings)
            set (id, text);

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    ~RunningProcessor()   { processor.releaseResources(); }

    void set (const juce::String& id, const juce::String& text)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter); withId != nullptr && withId->paramID == id)
                return withId->setValueNotifyingHost (withId->getValueForText (text));

        throw std::invalid_argument ("no parameter " + id.toStdString());
    }

    void process (juce::AudioBuffer<float>& block)
    {
        processor.processBlock (block, midi);
    }

    /** Feeds the input block, letting the message thread work between blocks, until the
        output sounds (the chain is built and any measured responses are in), then for long
        enough that the fade-in is over. False when it never sounds. */
    bool playUntilSettled (const juce::AudioBuffer<float>& input)
    {
        juce::AudioBuffer<float> block;
        const auto sounds = [&]
        {
            block.makeCopyOf (input, true);
            process (block);
            pumpMessages (1);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                if (block.getMagnitude (channel, 0, block.getNumSamples()) > 0.0f)
                    return true;

            return false;
        };

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) patienceMilliseconds;

        while (! sounds())
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

        for (int played = 0; played < 9600; played += blockSize)
            sounds();

        return true;
    }

    tessaline::KelvaneAudioProcessor processor { tessaline::pluginComposition() };

private:
    int blockSize;
    juce::MidiBuffer midi;
};

} // namespace klvtest
