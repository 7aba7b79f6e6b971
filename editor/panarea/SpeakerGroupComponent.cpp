/*
 * Lays out the output speakers as turned icons. buildSpeakers makes one icon per speaker of the
 * configuration, turned by its azimuth, and adds them lowest layer first so that higher layers
 * draw on top; the binaural configuration gets a single headphone icon instead. resized() places
 * each icon at its scene position mapped into the view, sized as a share of the view, so
 * buildSpeakers must run before a layout places anything.
 */
#include "editor/panarea/SpeakerGroupComponent.h"

#include "editor/panarea/PanAreaMapping.h"

#include <EditorData.h>

#include <cmath>

namespace tessaline
{

namespace
{
    // binaural swaps every speaker for one headphone icon; topSpeaker has a picture of its own
    // whatever its layer; frontCentre is only the kind passed with the headphone, whose picture
    // ignores the kind.
    constexpr ChannelConfigId binaural = 4;
    constexpr SpeakerId topSpeaker = 37;
    constexpr SpeakerId frontCentre = 2;

    // Icon sides as shares of the view: at 300 by 300 pixels a speaker is 30 pixels and the
    // headphones are 39.
    constexpr double speakerShare = 0.1;
    constexpr double headphoneShare = 0.13;
    // The headphone centre in view fractions, a little above the middle.
    const juce::Point<float> headphoneCentre { 0.5f, 0.465f };

    // Speakers within this of the horizontal plane lie in it.
    constexpr double planeTolerance = 0.01;

    enum class Layer { lower, middle, upper };

    // A z of 0.005 is middle, 0.02 is upper and -0.02 is lower.
    Layer layerOf (double z)
    {
        return z > planeTolerance ? Layer::upper : z < -planeTolerance ? Layer::lower : Layer::middle;
    }

    // The top speaker is tested before the table lookup; LFE kinds get an invalid image and so
    // show nothing.
    juce::Image speakerImage (SpeakerId kind, bool isHeadphone)
    {
        if (isHeadphone)
            return juce::ImageCache::getFromMemory (EditorData::Headphone_png, EditorData::Headphone_pngSize);

        if (kind == topSpeaker)
            return juce::ImageCache::getFromMemory (EditorData::LeftPanAreaTopSpeaker_png, EditorData::LeftPanAreaTopSpeaker_pngSize);

        const auto& speaker = tableAt (speakerTable(), kind);

        if (speaker.isLfe != 0)
            return {};

        switch (layerOf (speaker.position.z))
        {
            case Layer::upper:  return juce::ImageCache::getFromMemory (EditorData::LeftPanAreaSpeaker_Upper_png, EditorData::LeftPanAreaSpeaker_Upper_pngSize);
            case Layer::lower:  return juce::ImageCache::getFromMemory (EditorData::LeftPanAreaSpeaker_Lower_png, EditorData::LeftPanAreaSpeaker_Lower_pngSize);
            case Layer::middle: break;
        }

        return juce::ImageCache::getFromMemory (EditorData::LeftPanAreaSpeaker_Middle_png, EditorData::LeftPanAreaSpeaker_Middle_pngSize);
    }

    // In double precision: 0.13f of 300 pixels would be 38.99999.
    int share (double fraction, int length)  { return (int) std::trunc (fraction * length); }
}

SpeakerComponent::SpeakerComponent (float angleToUse, SpeakerId kind, bool headphone)
    : angle (angleToUse), isHeadphone (headphone)
{
    setImage (speakerImage (kind, isHeadphone));
    setBufferedToImage (true);
}

// The bounds hold the whole pixels; the turn and the fraction of a pixel go into the transform.
void SpeakerComponent::placeAt (juce::Point<float> centre, int width, int height)
{
    // For a centre of (100.6, 50.2) and 30 by 30 pixels, the bounds take the truncated centre
    // (100, 50) and start at (85, 35).
    const auto bounds = juce::Rectangle<int> (width, height).withCentre (centre.toInt());
    const auto boundsCentre = bounds.toFloat().getCentre();
    setBounds (bounds);
    // The turn is about the bounds' centre and the shift comes after it, so the turn leaves the
    // icon's centre where it was; here the shift is (0.6, 0.2).
    setTransform (juce::AffineTransform::rotation (angle, boundsCentre.x, boundsCentre.y)
                      .translated (centre - boundsCentre));
}

//==============================================================================
SpeakerGroupComponent::SpeakerGroupComponent (ChannelConfigId outputConfig)
    : configId (outputConfig)
{
    // Neither the group nor its icons take presses, so they fall through to the pan area beneath.
    setInterceptsMouseClicks (false, false);
}

void SpeakerGroupComponent::buildSpeakers()
{
    speakers.clear();

    // No positions are read for binaural; resized() places the single icon on its own.
    if (configId == binaural)
    {
        addAndMakeVisible (speakers.add (std::make_unique<SpeakerComponent> (0.0f, frontCentre, true)));
        return;
    }

    // The positions and the kinds are indexed together, so kinds needs at least as many entries as
    // positions.
    positions = getSpeakerPositions (configId);
    const auto& kinds = tableAt (channelConfigTable(), configId).speakers;

    for (size_t i = 0; i < positions.size(); ++i)
        speakers.add (std::make_unique<SpeakerComponent> ((float) std::atan2 (positions[i].x, positions[i].y), kinds[i], false));

    // Later additions stack on top, so upper speakers cover middle ones and middle ones cover
    // lower ones; within a layer, table order decides.
    for (const auto layer : { Layer::lower, Layer::middle, Layer::upper })
        for (size_t i = 0; i < positions.size(); ++i)
            if (layerOf (positions[i].z) == layer)
                addAndMakeVisible (speakers[(int) i]);
}

void SpeakerGroupComponent::resized()
{
    const auto size = getLocalBounds().toFloat();

    if (configId == binaural)
    {
        // getFirst gives null before buildSpeakers has run.
        if (auto* headphone = speakers.getFirst())
            headphone->placeAt ({ headphoneCentre.x * size.getWidth(), headphoneCentre.y * size.getHeight() },
                                share (headphoneShare, getWidth()), share (headphoneShare, getHeight()));
        return;
    }

    // Bounded by both counts, so a resize before buildSpeakers places nothing.
    for (size_t i = 0; i < positions.size() && (int) i < speakers.size(); ++i)
    {
        const auto centre = toViewFractions (positions[i]);
        // The centre comes from the float size, the icon's sides from the integer width and
        // height.
        speakers[(int) i]->placeAt ({ centre.x * size.getWidth(), centre.y * size.getHeight() },
                                    share (speakerShare, getWidth()), share (speakerShare, getHeight()));
    }
}

} // namespace tessaline
