#pragma once

#include "editor/shell/SkinRescaler.h"
#include "trellis/View.h"

#include <functional>

namespace tessaline
{

/** The editor's background: one of four skins, light or dark, basic or advanced, following
    the settings, stretched over the view. The skin on show is decoded once and kept at the
    most pixels its display can show, never at its full size; each size the view is drawn at
    is rescaled from that copy, so that resizing never decodes again. While the window is
    resized the kept skin is stretched coarsely, and a worker rescales it crisp once the size
    holds. */
class BackgroundImageView : public trellis::View,
                            private juce::ValueTree::Listener,
                            private juce::Timer
{
public:
    /** The user area of the display that holds a screen area, in physical pixels; empty
        when there is no display. */
    using DisplayPixelsLookup = std::function<juce::Rectangle<int> (juce::Rectangle<int> screenBounds)>;

    explicit BackgroundImageView (juce::ValueTree& configState, DisplayPixelsLookup findDisplayPixels = displayPixelsOf);
    ~BackgroundImageView() override;

    static juce::Rectangle<int> displayPixelsOf (juce::Rectangle<int> screenBounds);

    void paint (juce::Graphics& g) override;

    /** The skin as last drawn crisp, at the size drawn then. */
    const juce::Image& getDrawnSkin() const  { return drawnSkin; }

    /** The decoded skin that every size is rescaled from. */
    const juce::Image& getKeptSkin() const   { return keptSkin; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { repaint(); }
    void valueTreeRedirected (juce::ValueTree&) override                            { repaint(); }

    /** Decodes a skin and keeps it at the most pixels the view can need on its display. */
    void keep (const char* data, int size, juce::Rectangle<int> pixels);

    void drawCoarsely (juce::Graphics& g, juce::Rectangle<int> pixels);
    void timerCallback() override;
    void takeRescaled (const juce::Image& source, const juce::Image& rescaled);

    juce::ValueTree& configState;
    DisplayPixelsLookup findDisplayPixels;
    const char* keptSkinData = nullptr;
    juce::Image keptSkin, drawnSkin;
    juce::Image coarseBand;                 // the steps of a resize, stretched coarsely a band at a time
    juce::Rectangle<int> awaitedPixels;     // the size drawn coarsely, and rescaled crisp once it holds
    bool keptSkinIsWhole = false;       // a skin smaller than the pixels drawn is stretched, not decoded again
    SkinRescaler rescaler;

    JUCE_DECLARE_NON_COPYABLE (BackgroundImageView)
};

} // namespace tessaline
