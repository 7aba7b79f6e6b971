#include "BinauralProcessor.h"
#include "ImpulseResponseTable.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tessaline
{

int BinauralProcessor::soundingLength (const float* response, int numFrames)
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (response, numFrames);
    const auto floor = juce::jmax (-range.getStart(), range.getEnd()) * std::pow (10.0f, cutBelowPeakDb / 20.0f);

    while (numFrames > 0 && std::abs (response[numFrames - 1]) < floor)
        --numFrames;

    return numFrames;
}

BinauralProcessor::BinauralProcessor()
{
    for (auto& engine : engines)
        engine = std::make_unique<juce::dsp::Convolution> (juce::dsp::Convolution::NonUniform { 1024 });
}

bool BinauralProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannels() == numCorners && layouts.getMainOutputChannels() == 2;
}

void BinauralProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    stereoBuffer.setSize (2, maximumBlockSize, false, false, true);
    monoBuffer.setSize (1, maximumBlockSize, false, false, true);
    responsesInstalled = false;
    loadedSizes.fill (-1);
    loadResponses (sampleRate, maximumBlockSize);
    setLatencySamples (engines.front()->getLatency());
}

void BinauralProcessor::loadResponses (double sampleRate, int maximumBlockSize)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, 2 };

    for (size_t corner = 0; corner < numCorners; ++corner)
    {
        const auto& resource = impulseResponseTable[corner];
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
            std::make_unique<juce::MemoryInputStream> (resource.data, (size_t) resource.size, false)));

        // An unreadable response leaves its engine unprepared: the renderer then stays silent.
        if (reader == nullptr)
            continue;

        for (size_t ear = 0; ear < 2; ++ear)
        {
            juce::AudioBuffer<float> response (1, responseFrames);
            reader->read (&response, 0, responseFrames, 0, ear == 0, ear == 1);

            // The stored responses end in silence that the engines would otherwise convolve.
            const auto frames = juce::jmax (1, soundingLength (response.getReadPointer (0), responseFrames));
            response.setSize (1, frames, true);

            // The length the response has once the engine has converted it to this rate.
            loadedSizes[2 * corner + ear] = juce::roundToInt (juce::jmax (1.0, frames * sampleRate / reader->sampleRate));

            auto& engine = *engines[2 * corner + ear];
            engine.prepare (spec);
            engine.loadImpulseResponse (std::move (response), reader->sampleRate,
                                        juce::dsp::Convolution::Stereo::no,
                                        juce::dsp::Convolution::Trim::no,
                                        juce::dsp::Convolution::Normalise::no);
        }
    }
}

void BinauralProcessor::releaseResources()
{
    reset();
}

void BinauralProcessor::reset()
{
    for (auto& engine : engines)
        engine->reset();
}

void BinauralProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const auto sliceSize = stereoBuffer.getNumSamples();
    const auto numSamples = buffer.getNumSamples();

    if (sliceSize == 0)
    {
        for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
            buffer.clear (channel, 0, numSamples);
        return;
    }

    // A block longer than the prepared size is rendered in slices, so no part of it
    // leaves unconvolved.
    for (int start = 0; start < numSamples; start += sliceSize)
        render (buffer, start, juce::jmin (sliceSize, numSamples - start));
}

bool BinauralProcessor::startOnceResponsesInstalled()
{
    // A new engine passes its input through (a one-sample response at 44.1 kHz, several
    // samples long at higher rates) until its background thread has built the measured one,
    // and then cross-fades from that pass-through. Both would be heard unspatialised, so the
    // output stays silent until every engine runs a response of the length it was given;
    // the reset then ends the cross-fades and starts from a clear history.
    for (size_t i = 0; i < engines.size(); ++i)
        if (engines[i]->getCurrentIRSize() != loadedSizes[i])
            return false;

    reset();
    return true;
}

void BinauralProcessor::render (juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    if (! responsesInstalled)
        responsesInstalled = startOnceResponsesInstalled();

    stereoBuffer.clear (0, numSamples);
    juce::dsp::AudioBlock<float> engineOutput (monoBuffer);
    const auto corners = juce::jmin (numCorners, buffer.getNumChannels());

    for (int corner = 0; corner < corners; ++corner)
    {
        const juce::dsp::AudioBlock<const float> cornerInput (buffer.getArrayOfReadPointers() + corner, 1,
                                                              (size_t) start, (size_t) numSamples);
        auto output = engineOutput.getSubBlock (0, (size_t) numSamples);

        for (int ear = 0; ear < 2; ++ear)
        {
            output.clear();
            engines[(size_t) (2 * corner + ear)]->process (juce::dsp::ProcessContextNonReplacing<float> (cornerInput, output));
            stereoBuffer.addFrom (ear, 0, monoBuffer, 0, 0, numSamples);
        }
    }

    for (int ear = 0; ear < juce::jmin (2, buffer.getNumChannels()); ++ear)
    {
        if (responsesInstalled)
            buffer.copyFrom (ear, start, stereoBuffer, ear, 0, numSamples);
        else
            buffer.clear (ear, start, numSamples);
    }
}

} // namespace tessaline
