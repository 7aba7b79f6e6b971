#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>

namespace tessaline
{

/** Keeps the editor's size, resize limits and aspect ratio in step with its size mode (the
    settings tree's "isAdvanced") and with the display it is on: never below the mode's design
    size unless the display is smaller, never beyond the display, always at the mode's aspect
    ratio. Switching to the advanced mode grows the editor by the ratio of the two design
    widths, fitted to the display; switching back shrinks it by the same ratio.

    Sizes are the editor's own pixels: a host's scale multiplies all of them on screen and
    divides the display the editor has to fit into. */
class EditorSizeManager : public juce::ValueTree::Listener
{
public:
    /** The user area (without task bars) of the display that holds a screen area, in the
        framework's logical pixels; empty when there is no display. */
    using DisplayLookup = std::function<juce::Rectangle<int> (juce::Rectangle<int> screenBounds)>;

    static constexpr juce::Point<int> basicSize { 1030, 658 };
    static constexpr juce::Point<int> advancedSize { 1407, 853 };

    // The arithmetic is single precision throughout, as the sizes were designed with.
    static constexpr float basicAspectRatio = 1030.0f / 658.0f;        // 1.5653496
    static constexpr float advancedAspectRatio = 1407.0f / 853.0f;     // 1.6494725
    static constexpr float advancedWidthRatio = 1407.0f / 1030.0f;     // 1.3660194

    /** The editor registers the manager with the settings tree itself. */
    EditorSizeManager (juce::AudioProcessorEditor* editor, juce::ValueTree* configState, float scale, float sizeRatio,
                       DisplayLookup findUserArea = userAreaOfDisplay);
    ~EditorSizeManager() override;

    static juce::Rectangle<int> userAreaOfDisplay (juce::Rectangle<int> screenBounds);

    /** The user area of the display under screenBounds in the editor's own, scaled, pixels. */
    juce::Rectangle<int> getDisplayArea (juce::Rectangle<int> screenBounds) const;

    /** Gives a new editor the design size of the mode the settings hold, fitted to the
        display, with that mode's limits and aspect ratio. */
    void sizeForMode();

    /** Sets the editor's resize limits and aspect ratio for the mode it is sized for, and
        keeps it within them. */
    void updateSize (juce::Rectangle<int> screenBounds);

    /** Grows the editor for the advanced mode, within the display. */
    void fitToDisplay();

    /** Whether a host's scale factor can be used: positive and finite. */
    static bool isUsableScale (float scale)             { return scale > 0.0f && std::isfinite (scale); }

    /** The host's scale factor for the editor; one that is not usable is ignored. */
    void setScale (float newScale);
    float getScale() const noexcept                     { return scale; }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

private:
    bool isAdvanced() const;
    juce::Point<int> advancedSizeFrom (int basicWidth) const;

    /** Sets the editor's aspect ratio and size limits for a mode on a display area, without
        resizing it; returns the limits as the smallest width and height, then the largest. */
    juce::Rectangle<int> constrainFor (bool advanced, juce::Rectangle<int> area);
    void resizeFor (bool advanced, juce::Point<int> size);

    juce::AudioProcessorEditor* editor;
    juce::ValueTree* configState;
    float scale;
    float sizeRatio;
    DisplayLookup findUserArea;

    // The mode the editor's size and limits were last made for. A restore that keeps the mode
    // keeps the size, and until a new mode is sized for, its limits do not apply.
    bool sizedForAdvanced;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSizeManager)
};

} // namespace tessaline
