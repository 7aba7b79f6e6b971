#pragma once

#include "trellis/View.h"

namespace tessaline
{

/** The editor's background: one of four skins, light or dark, basic or advanced, following
    the settings, stretched over the view. Only the skin on show is decoded, and it is kept
    at the size drawn, never at its full size. */
class BackgroundImageView : public trellis::View,
                            private juce::ValueTree::Listener
{
public:
    explicit BackgroundImageView (juce::ValueTree& configState);
    ~BackgroundImageView() override;

    void paint (juce::Graphics& g) override;

    /** The skin as last drawn, at the size drawn. */
    const juce::Image& getDrawnSkin() const  { return drawnSkin; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { repaint(); }
    void valueTreeRedirected (juce::ValueTree&) override                            { repaint(); }

    juce::ValueTree& configState;
    const char* drawnSkinData = nullptr;
    juce::Image drawnSkin;

    JUCE_DECLARE_NON_COPYABLE (BackgroundImageView)
};

} // namespace tessaline
