/*
 * Runs a chain of processors in order on each host block. The block is split into pieces of at
 * most the prepared size, and each stage works in place in its own buffer. The first stage reads
 * the host block, and each later stage reads the buffer of the stage before it. After the last
 * stage, its buffer is copied back into the host block. prepareToPlay must run before processBlock
 * does anything but clear, and releaseResources returns the chain to that silent state.
 */
#include "engine/ProcessingChain.h"

#include <algorithm>

namespace tessaline
{

namespace
{
    // The work buffer gets the larger of the stage's input and output counts, so one buffer holds
    // both what the stage reads and what it writes in place; a stage with 2 inputs and 8 outputs
    // gets 8 channels.
    int workChannels (const juce::AudioProcessor& processor)
    {
        return juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    }
}

void ProcessingChain::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // The stage details are set before prepareToPlay so that each stage already sees the rate and
    // size while it prepares.
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);

    for (auto& stage : stages)
    {
        stage.processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        stage.processor->prepareToPlay (sampleRate, maximumBlockSize);
        // Work buffers are allocated here at the full block size, so processPiece can later shrink
        // them without allocating.
        stage.work.setSize (workChannels (*stage.processor), juce::jmax (0, maximumBlockSize));
    }

    // A nonzero value marks the chain as prepared; a negative size clamps to 0 and leaves the
    // chain silent.
    preparedBlockSize = juce::jmax (0, maximumBlockSize);
}

void ProcessingChain::releaseResources()
{
    preparedBlockSize = 0;

    for (auto& stage : stages)
    {
        stage.processor->releaseResources();
        stage.work.setSize (0, 0);
    }
}

bool ProcessingChain::isReadyToSound() const noexcept
{
    // An empty chain is never ready.
    return preparedBlockSize > 0 && ! stages.empty()
           && std::all_of (stages.begin(), stages.end(), [] (const auto& stage) { return stage.processor->isReadyToSound(); });
}

void ProcessingChain::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (preparedBlockSize == 0 || stages.empty())
    {
        buffer.clear();
        return;
    }

    // Host blocks longer than the prepared size are cut into pieces. With 1000 samples and 256
    // prepared, pieces start at 0, 256, 512 and 768, with lengths 256, 256, 256 and 232.
    for (int start = 0; start < buffer.getNumSamples(); start += preparedBlockSize)
        processPiece (buffer, start, juce::jmin (preparedBlockSize, buffer.getNumSamples() - start), midi);

    const auto& last = *stages.back().processor;

    // processPiece writes only the last stage's output channels back, so without this step the
    // remaining channels would still hold the input. An 8-channel block after a 2-output last
    // stage has channels 2 to 7 cleared.
    for (int channel = last.getTotalNumOutputChannels(); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void ProcessingChain::processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples, juce::MidiBuffer& midi)
{
    // The first stage reads the host block at the piece's offset; every later stage reads the
    // previous work buffer from sample 0.
    const juce::AudioBuffer<float>* source = &buffer;
    auto sourceStart = start;
    auto sourceChannels = numInputsConnected;

    for (auto& stage : stages)
    {
        auto& processor = *stage.processor;
        // Within the prepared storage, so this never allocates.
        stage.work.setSize (stage.work.getNumChannels(), numSamples, false, false, true);
        // Reads the fewest of the upstream channels, the stage's inputs and the source's channels;
        // feed silences every other work channel.
        feed (stage.work, juce::jmin (sourceChannels, processor.getTotalNumInputChannels(), source->getNumChannels()),
              *source, sourceStart, numSamples);

        // Every stage and every piece receive the same MIDI buffer.
        processor.processBlock (stage.work, midi);

        source = &stage.work;
        sourceStart = 0;
        sourceChannels = processor.getTotalNumOutputChannels();
    }

    // The write-back is limited to the host block's channel count.
    const auto numOutputs = juce::jmin (sourceChannels, buffer.getNumChannels());

    for (int channel = 0; channel < numOutputs; ++channel)
        buffer.copyFrom (channel, start, *source, channel, 0, numSamples);
}

void ProcessingChain::feed (juce::AudioBuffer<float>& destination, int numChannelsRead,
                            const juce::AudioBuffer<float>& source, int sourceStart, int numSamples)
{
    for (int channel = 0; channel < destination.getNumChannels(); ++channel)
    {
        // Work channels beyond those read are cleared, so nothing from an earlier piece leaks into
        // this one.
        if (channel < numChannelsRead)
            destination.copyFrom (channel, 0, source, channel, sourceStart, numSamples);
        else
            destination.clear (channel, 0, numSamples);
    }
}

} // namespace tessaline
