/*
 * Picks a render's input: the demo signal when no input file is set, otherwise an audio file read
 * block by block. The file reader checks at construction that the file exists, decodes in one of
 * the basic registered formats and runs at the render's sample rate, so a mismatch fails before
 * any block is read. Each read decodes into a scratch buffer with the file's channel count, then
 * copies or silences each requested channel.
 */
#include "klvhost/InputSource.h"

#include "klvhost/DemoSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tessaline::host
{

namespace
{
    /** Reads an audio file; its channels feed the plug-in's input channels in order. */
    class FileInput : public InputSource
    {
    public:
        FileInput (const juce::File& fileToRead, double sampleRate) : file (fileToRead)
        {
            if (! file.existsAsFile())
                throw HostError ("no such input file: " + file.getFullPathName());

            formats.registerBasicFormats();
            reader.reset (formats.createReaderFor (file));

            if (reader == nullptr)
                throw HostError ("cannot read audio from " + file.getFullPathName());

            if (! juce::approximatelyEqual (reader->sampleRate, sampleRate))
                throw HostError ("the input runs at " + juce::String (reader->sampleRate) + " Hz, the render at "
                                 + juce::String (sampleRate) + " Hz (use --sample-rate)");

            // Starts with zero samples; read resizes it to each block's length, and the channel
            // count stays the file's.
            fileBlock.setSize ((int) reader->numChannels, 0);
        }

        juce::int64 getLengthInSamples() const override   { return reader->lengthInSamples; }
        juce::String describe() const override            { return file.getFullPathName(); }

        void read (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, juce::int64 position) override
        {
            // avoidReallocating is set, so a block no longer than an earlier one reuses that
            // block's storage.
            fileBlock.setSize (fileBlock.getNumChannels(), numSamples, false, false, true);
            reader->read (&fileBlock, 0, numSamples, position, true, true);

            for (int channel = 0; channel < numChannels; ++channel)
            {
                // Example: a stereo file feeding a four-channel input fills channels 0 and 1 and
                // silences 2 and 3.
                if (channel < fileBlock.getNumChannels())
                    buffer.copyFrom (channel, 0, fileBlock, channel, 0, numSamples);
                else
                    buffer.clear (channel, 0, numSamples);
            }
        }

    private:
        juce::File file;
        juce::AudioFormatManager formats;
        std::unique_ptr<juce::AudioFormatReader> reader;
        juce::AudioBuffer<float> fileBlock;
    };
}

std::unique_ptr<InputSource> InputSource::open (const RenderSettings& settings, int numChannels)
{
    // A default-constructed File means no input was given.
    if (settings.input == juce::File())
        return std::make_unique<DemoSignal> (settings.sampleRate, numChannels);

    return std::make_unique<FileInput> (settings.input, settings.sampleRate);
}

} // namespace tessaline::host
