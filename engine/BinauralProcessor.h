#pragma once

#include "engine/ProcessorBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace tessaline
{

/** Renders the eight-channel cube to two ears: every corner is convolved with the
    measured left-ear and right-ear responses of its direction, summed per ear. */
class BinauralProcessor : public ProcessorBase
{
public:
    BinauralProcessor();

    const juce::String getName() const override { return "BinauralProcessor"; }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;
    void reset() override;

    /** False until every engine runs its measured response; the output is silent until
        then. Audio thread only. */
    bool isReadyToSound() const noexcept override  { return responsesInstalled; }

    static constexpr int numCorners = 8;
    static constexpr int responseFrames = 32768;

    /** Where a response is cut: everything after lies this far below its peak. */
    static constexpr float cutBelowPeakDb = -120.0f;

    /** The frames of a response up to its last one within cutBelowPeakDb of its peak. */
    static int soundingLength (const float* response, int numFrames);

private:
    void loadResponses (double sampleRate, int maximumBlockSize);
    bool startOnceResponsesInstalled();
    void render (juce::AudioBuffer<float>& buffer, int start, int numSamples);

    std::array<std::unique_ptr<juce::dsp::Convolution>, 2 * numCorners> engines;
    std::array<int, 2 * numCorners> loadedSizes;    // -1 for a response that could not be read
    juce::AudioBuffer<float> monoBuffer, stereoBuffer;
    bool responsesInstalled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BinauralProcessor)
};

} // namespace tessaline
