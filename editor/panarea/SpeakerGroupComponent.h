#pragma once

#include "core/ChannelConfigs.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline
{

/** One output speaker, or the headphones of binaural output, as an icon turned by its
    azimuth so that its front faces the centre. */
class SpeakerComponent : public juce::ImageComponent
{
public:
    SpeakerComponent (float angle, SpeakerId kind, bool isHeadphone);

    /** Gives the icon a size and shows it centred on a point of the parent, turned about
        its own centre. */
    void placeAt (juce::Point<float> centre, int width, int height);

    const float angle;
    const bool isHeadphone;
};

/** The speakers of the output configuration; the speakers above the horizontal plane lie
    in front of those in it, which lie in front of those below it. Takes no clicks. */
class SpeakerGroupComponent : public juce::Component
{
public:
    explicit SpeakerGroupComponent (ChannelConfigId outputConfig);

    void buildSpeakers();
    void resized() override;

    const ChannelConfigId configId;
    juce::OwnedArray<SpeakerComponent> speakers;

private:
    PositionList positions;

    JUCE_DECLARE_NON_COPYABLE (SpeakerGroupComponent)
};

} // namespace tessaline
