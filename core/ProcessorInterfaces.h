#pragma once

#include <juce_events/juce_events.h>

#include <set>

namespace tessaline
{

/** Linear peak and RMS levels, one per channel of the current configuration. */
struct IOLevelProviderInterface
{
    virtual ~IOLevelProviderInterface() = default;
    virtual void getInputPeakLevels (juce::Array<float>& levels) = 0;
    virtual void getOutputPeakLevels (juce::Array<float>& levels) = 0;
    virtual void getInputRmsLevels (juce::Array<float>& levels) = 0;
    virtual void getOutputRmsLevels (juce::Array<float>& levels) = 0;
};

/** The configurations that fit the current buses; broadcasts every applied bus layout. */
struct IPreferredChannelConfigProvider : public juce::ChangeBroadcaster
{
    virtual ~IPreferredChannelConfigProvider() = default;
    virtual std::set<int> getPreferredChannelConfigs (bool isOutput) = 0;
};

/** Sample rate and block size; broadcasts every preparation. */
struct IAudioStateProvider : public juce::ChangeBroadcaster
{
    virtual ~IAudioStateProvider() = default;
    virtual double getSampleRate() = 0;
    virtual int getBlockSize() = 0;
};

} // namespace tessaline
