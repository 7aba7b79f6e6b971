/*
 * Builds and places the icons of a speaker input. Each speaker kind is matched by its label text
 * to an embedded picture, and each channel gets a 32-pixel icon. place() centres the icons and the
 * handle on scene positions mapped into the view, so buildSources must run before place moves any
 * icon. The listeners given are held by the icons and the handle, so they must outlive them.
 */
#include "editor/panarea/ChannelSourceGroupComponent.h"

#include "editor/panarea/PanAreaMapping.h"

#include <EditorData.h>

#include <algorithm>
#include <cmath>

namespace tessaline
{

namespace
{
    // Side of every icon and of the handle, in pixels; the pictures are rescaled to
    // sourceImageSize before being shown within it.
    constexpr int iconSize = 32;
    constexpr int sourceImageSize = 36;

    // One embedded picture, found by the speaker label it is stored under.
    struct SourceImage
    {
        const char* label;
        const char* data;
        int size;
    };

    // Turns the label into text for the lookup and pastes it into the names of the embedded data
    // and of its size.
    #define KLV_SOURCE_IMAGE(label) { #label, EditorData::ChannelSource_##label##_png, EditorData::ChannelSource_##label##_pngSize }

    const SourceImage sourceImages[] {
        KLV_SOURCE_IMAGE (L),   KLV_SOURCE_IMAGE (R),   KLV_SOURCE_IMAGE (C),   KLV_SOURCE_IMAGE (B),
        KLV_SOURCE_IMAGE (Ls),  KLV_SOURCE_IMAGE (Rs),  KLV_SOURCE_IMAGE (SL),  KLV_SOURCE_IMAGE (SR),
        KLV_SOURCE_IMAGE (LC),  KLV_SOURCE_IMAGE (RC),  KLV_SOURCE_IMAGE (BFL), KLV_SOURCE_IMAGE (BFR),
        KLV_SOURCE_IMAGE (BRL), KLV_SOURCE_IMAGE (BRR), KLV_SOURCE_IMAGE (TFL), KLV_SOURCE_IMAGE (TFR),
        KLV_SOURCE_IMAGE (TRL), KLV_SOURCE_IMAGE (TRR), KLV_SOURCE_IMAGE (TBL), KLV_SOURCE_IMAGE (TBR),
        KLV_SOURCE_IMAGE (Top), KLV_SOURCE_IMAGE (TFC), KLV_SOURCE_IMAGE (TSL), KLV_SOURCE_IMAGE (TSR),
        KLV_SOURCE_IMAGE (TB),  KLV_SOURCE_IMAGE (BFC),
    };

    #undef KLV_SOURCE_IMAGE
}

// The lookup compares label text. A kind whose label has no entry, or any LFE kind, gives an
// invalid image.
juce::Image getSourceImage (SpeakerId kind)
{
    const auto& speaker = tableAt (speakerTable(), kind);
    const auto* found = std::find_if (std::begin (sourceImages), std::end (sourceImages),
                                      [&] (const SourceImage& image) { return speaker.label == image.label; });

    if (speaker.isLfe != 0 || found == std::end (sourceImages))
        return {};

    return juce::ImageCache::getFromMemory (found->data, found->size);
}

//==============================================================================
ChannelSourceGroupComponent::ChannelSourceGroupComponent (juce::MouseListener& handleListener)
{
    setInterceptsMouseClicks (false, true);
    handle.setImage (juce::ImageCache::getFromMemory (EditorData::handle_pan_png, EditorData::handle_pan_pngSize));
    handle.setSize (iconSize, iconSize);
    handle.setBufferedToImage (true);
    handle.addMouseListener (&handleListener, false);
    addAndMakeVisible (handle);
}

// Clearing deletes the previous icons, and a deleted component leaves its parent, so nothing stale
// stays on screen.
void ChannelSourceGroupComponent::buildSources (ChannelConfigId config, juce::MouseListener& listener)
{
    sources.clear();

    for (const auto kind : tableAt (channelConfigTable(), config).speakers)
    {
        // Added after the handle, so each icon lies in front of it. A kind without a picture still
        // gets a blank icon, which keeps icon i on channel i.
        auto* source = sources.add (std::make_unique<ChannelSourceComponent>());
        const auto image = getSourceImage (kind);

        if (image.isValid())
            source->setImage (image.rescaled (sourceImageSize, sourceImageSize, juce::Graphics::mediumResamplingQuality));

        source->setSize (iconSize, iconSize);
        source->setBufferedToImage (true);
        addAndMakeVisible (source);
        // In the pan area this is the same listener as the handle's, so a drag on an icon moves
        // the whole group.
        source->addMouseListener (&listener, false);
    }
}

void ChannelSourceGroupComponent::place (const PositionList& sourcePositions, const juce::Vector3D<double>& groupPosition)
{
    // The smaller count wins: with 5 icons and 7 positions only the first 5 move; with 7 icons and
    // 5 positions the last 2 stay where they were.
    const auto count = std::min ((size_t) sources.size(), sourcePositions.size());

    for (size_t i = 0; i < count; ++i)
    {
        const auto centre = toViewFractions (sourcePositions[i]);
        // The fractions are of this group's size, which fills the view.
        sources.getUnchecked ((int) i)->setCentreRelative (centre.x, centre.y);
    }

    const auto centre = toViewFractions (groupPosition);
    // The handle is placed in truncated pixels: at a width of 401, a fraction of 0.5 gives 200.
    handle.setCentrePosition ((int) std::trunc (centre.x * (float) getWidth()), (int) std::trunc (centre.y * (float) getHeight()));
}

} // namespace tessaline
