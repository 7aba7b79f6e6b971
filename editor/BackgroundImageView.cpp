/*
 * Draws one of four embedded skin images, chosen by the dark and advanced settings, stretched over
 * the view, and repaints whenever the settings tree changes. The decoded image is cached along
 * with the pointer to its embedded data. It is decoded again only when the skin or the physical
 * pixel size changes.
 */
#include "editor/BackgroundImageView.h"

#include "editor/ConfigSettings.h"

#include <EditorData.h>

namespace tessaline
{

namespace
{
    struct Skin { const char* data; int size; };

    Skin skinFor (bool isDark, bool isAdvanced)
    {
        if (isDark)
            return isAdvanced ? Skin { EditorData::SkinDarkAdvanced_png, EditorData::SkinDarkAdvanced_pngSize }
                              : Skin { EditorData::SkinDark_png, EditorData::SkinDark_pngSize };

        return isAdvanced ? Skin { EditorData::SkinLightAdvanced_png, EditorData::SkinLightAdvanced_pngSize }
                          : Skin { EditorData::SkinLight_png, EditorData::SkinLight_pngSize };
    }
}

BackgroundImageView::BackgroundImageView (juce::ValueTree& tree)
    : configState (tree)
{
    configState.addListener (this);
}

BackgroundImageView::~BackgroundImageView()
{
    configState.removeListener (this);
}

// A full skin decodes to up to 39 MB: it is scaled to the pixels drawn at once and let go.
void BackgroundImageView::paint (juce::Graphics& g)
{
    View::paint (g);

    const auto skin = skinFor (ConfigSettings::isOn (configState, ConfigStateIds::isDark()),
                               ConfigSettings::isOn (configState, ConfigStateIds::isAdvanced()));
    const auto bounds = getLocalBounds();
    // This size is in physical pixels: a 400 x 300 view on a display scaling by 2 keeps an 800 x
    // 600 image, which is sharp when stretched without keeping a full-size decode.
    const auto pixels = (bounds.toFloat() * g.getInternalContext().getPhysicalPixelScaleFactor()).getSmallestIntegerContainer();

    if (bounds.isEmpty())
        return;

    // The data pointer identifies the skin, because each of the four images has its own array.
    if (skin.data != drawnSkinData || drawnSkin.getBounds() != pixels.withZeroOrigin())
    {
        drawnSkin = juce::ImageFileFormat::loadFrom (skin.data, (size_t) skin.size)
                        .rescaled (pixels.getWidth(), pixels.getHeight(), juce::Graphics::highResamplingQuality);
        drawnSkinData = skin.data;
    }

    g.drawImage (drawnSkin, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace tessaline
