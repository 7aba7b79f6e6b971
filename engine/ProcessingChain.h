#pragma once

#include "engine/ProcessorBase.h"

#include <memory>
#include <vector>

namespace tessaline
{

/** Runs a strictly linear chain of processors on the audio thread without allocating:
    each stage works in a buffer of its own, sized when the chain is prepared.

    The first stage reads the channels of the block that the input is connected to; each
    further stage reads the first min(previous outputs, its inputs) channels of the stage
    before it; the last stage's outputs are written back to the block and every further
    channel of the block comes out silent. An unprepared chain outputs silence.
*/
class ProcessingChain : public ProcessorBase
{
public:
    /** Appends a stage laid out (input set, output set); the chain owns it. */
    template <typename Processor>
    Processor* addStage (std::unique_ptr<Processor> processor, const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
    {
        BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);

        processor->enableAllBuses();
        processor->setBusesLayout (layout);

        auto* added = processor.get();
        stages.push_back ({ std::move (processor), {} });
        return added;
    }

    /** The first stage reads this many channels of the block; without it the chain starts from silence. */
    void connectInput (int numChannels) noexcept       { numInputsConnected = numChannels; }
    int getNumInputsConnected() const noexcept         { return numInputsConnected; }

    int getNumStages() const noexcept                  { return (int) stages.size(); }
    juce::AudioProcessor& getStage (int index) const   { return *stages[(size_t) index].processor; }

    /** Prepared, and every stage ready to sound: its blocks are heard as they are meant. */
    bool isReadyToSound() const noexcept override;

    const juce::String getName() const override        { return "Chain"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

private:
    struct Stage
    {
        std::unique_ptr<ProcessorBase> processor;
        juce::AudioBuffer<float> work;
    };

    void processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples, juce::MidiBuffer& midi);
    static void feed (juce::AudioBuffer<float>& destination, int numChannelsRead,
                      const juce::AudioBuffer<float>& source, int sourceStart, int numSamples);

    std::vector<Stage> stages;
    int numInputsConnected = 0;
    int preparedBlockSize = 0;
};

} // namespace tessaline
