#pragma once

#include "core/ChannelConfigs.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaline
{

/** The icon of one input channel. */
class ChannelSourceComponent : public juce::ImageComponent {};

/** The group handle. */
class HandleImageComponent : public juce::ImageComponent {};

/** The icon of a speaker kind as a source: the image with the kind's label; none for the
    LFE kinds. */
juce::Image getSourceImage (SpeakerId kind);

/** The input channels of a speaker input as icons around the group handle. The group
    takes no clicks itself; the handle and every icon give theirs to the listeners they
    were given, so a drag on any of them moves the whole group. */
class ChannelSourceGroupComponent : public juce::Component
{
public:
    explicit ChannelSourceGroupComponent (juce::MouseListener& handleListener);

    /** One icon per channel of the configuration, in channel order, in front of the handle,
        in place of the icons there were. */
    void buildSources (ChannelConfigId config, juce::MouseListener& listener);

    /** Centres icon i on source position i (positions beyond the icons are ignored) and the
        handle on the group position. */
    void place (const PositionList& sourcePositions, const juce::Vector3D<double>& groupPosition);

    juce::OwnedArray<ChannelSourceComponent> sources;
    HandleImageComponent handle;

private:
    JUCE_DECLARE_NON_COPYABLE (ChannelSourceGroupComponent)
};

} // namespace tessaline
