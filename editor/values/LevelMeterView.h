#pragma once

#include "editor/input/OnScreenTimer.h"
#include "trellis/View.h"

#include <cstdint>

namespace tessaline
{

struct IOLevelProviderInterface;

/** The input or output level: one vertical bar per channel of the current configuration,
    each with a clip indicator that stays lit until the meter is clicked. Levels rise at once
    and fall by a fixed rate. The property "drawMode" (0 to 2) lays the bars out from the left,
    centred, or over the whole width. */
class LevelMeterView : public trellis::View
{
public:
    enum MeterKind { input = 0, output = 1 };

    /** The levels are read while the watched editor is on the screen. */
    LevelMeterView (IOLevelProviderInterface* levelProvider, int meterKind, OnScreenState& onScreen);

    /** Reads the levels and lets the shown ones fall for the time passed since the last read. */
    void updateLevels (double elapsedSeconds);

    int getNumChannels() const                  { return displayLevelsDb.size(); }
    float getDisplayLevelDb (int channel) const { return displayLevelsDb[channel]; }
    bool isClipLit (int channel) const          { return clipFlags[channel]; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    struct BarLayout;

    void readLevels();
    BarLayout layOutBars (float width) const;
    void paintBar (juce::Graphics& g, float x, float barWidth, float levelDb, bool clipLit) const;

    IOLevelProviderInterface* levelProvider;
    int meterKind;
    juce::Array<float> displayLevelsDb;
    juce::Array<float> rawLevels;
    juce::Array<bool> clipFlags;
    std::int64_t lastTickNs;
    OnScreenTimer refreshTimer;

    JUCE_DECLARE_NON_COPYABLE (LevelMeterView)
};

} // namespace tessaline
