/*
 * Drives per-channel level bars. An on-screen timer running at 30 Hz calls readLevels, which
 * passes the time since the previous read to updateLevels. updateLevels converts the provider's
 * RMS levels to decibels, applies the fall and the clip latch, and repaints only when something
 * changed. paint then lays the bars out by drawMode and draws each one with paintBar.
 */
#include "editor/values/LevelMeterView.h"

#include "core/ProcessorInterfaces.h"

#include <chrono>
#include <cmath>

namespace tessaline
{

namespace
{
    constexpr float floorDb = -48.0f;
    constexpr float ceilingDb = 6.0f;
    constexpr float fallDbPerSecond = 48.0f;
    constexpr float silenceDb = -100.0f;
    constexpr float clipThresholdDb = 0.0f;
    constexpr int refreshHz = 30;
    constexpr int defaultNumChannels = 24;
    constexpr float clipStripHeight = 8.0f;
    constexpr float clipIndicatorHeight = 5.0f;
    constexpr int largestDrawMode = 2;

    const juce::Identifier drawModeProperty { "drawMode" };

    const juce::Colour wellColour (45, 45, 45);
    const auto clipColour = juce::Colour::fromHSV (0.030555556f, 0.513f, 0.817f, 1.0f);
    const auto barTopColour = juce::Colour::fromHSV (0.51111114f, 0.783f, 0.883f, 1.0f);
    const auto barBottomColour = juce::Colour::fromHSV (0.53055555f, 0.81f, 0.75f, 1.0f);
    const auto overTopColour = juce::Colour::fromHSV (0.0027777778f, 0.513f, 0.817f, 1.0f);
    const auto overBottomColour = juce::Colour::fromHSV (0.022222223f, 0.54f, 0.95f, 1.0f);

    std::int64_t steadyNowNs()
    {
        using namespace std::chrono;
        return duration_cast<nanoseconds> (steady_clock::now().time_since_epoch()).count();
    }

    float toDb (float rms)
    {
        // Example: an RMS of 0.5 gives about -6 dB; 0 or a negative value gives -100 dB, which is
        // below the -48 dB floor that updateLevels clamps to.
        return rms > 0.0f ? juce::jmax (silenceDb, 20.0f * std::log10 (rms)) : silenceDb;
    }
}

struct LevelMeterView::BarLayout
{
    float x0 = 0.0f, barWidth = 0.0f, gap = 0.0f, extent = 0.0f;
    bool single = false;
};

LevelMeterView::LevelMeterView (IOLevelProviderInterface* provider, int kind, OnScreenState& onScreen)
    : levelProvider (provider), meterKind (kind), lastTickNs (steadyNowNs()),
      refreshTimer (onScreen, refreshHz, [this] { readLevels(); })
{
    // Until the first read the meter shows 24 empty bars; a first read with a different count
    // replaces them.
    displayLevelsDb.insertMultiple (0, floorDb, defaultNumChannels);
    clipFlags.insertMultiple (0, false, defaultNumChannels);
}

void LevelMeterView::readLevels()
{
    const auto now = steadyNowNs();
    // The first read measures from construction, so a long gap only lets the bars fall further,
    // never below the floor.
    const auto elapsedSeconds = (double) (now - lastTickNs) / 1.0e9;
    lastTickNs = now;
    updateLevels (elapsedSeconds);
}

void LevelMeterView::updateLevels (double elapsedSeconds)
{
    // Any kind other than input reads the output levels.
    if (meterKind == input)
        levelProvider->getInputRmsLevels (rawLevels);
    else
        levelProvider->getOutputRmsLevels (rawLevels);

    auto changed = false;

    // A new configuration starts every bar afresh.
    if (rawLevels.size() != displayLevelsDb.size())
    {
        displayLevelsDb.clearQuick();
        displayLevelsDb.insertMultiple (0, floorDb, rawLevels.size());
        clipFlags.clearQuick();
        clipFlags.insertMultiple (0, false, rawLevels.size());
        changed = true;
    }

    const auto fall = fallDbPerSecond * (float) elapsedSeconds;

    for (int i = 0; i < rawLevels.size(); ++i)
    {
        // At 30 Hz the fall is about 1.6 dB per read. A bar at -10 dB whose new level is -30 dB
        // shows -11.6 dB, while a new level of -5 dB shows at once.
        const auto level = juce::jlimit (floorDb, ceilingDb, juce::jmax (toDb (rawLevels[i]), displayLevelsDb[i] - fall));

        if (level != displayLevelsDb[i])
        {
            displayLevelsDb.set (i, level);
            changed = true;
        }

        // The flag is only turned on here; mouseDown is the only place that clears it.
        if (level >= clipThresholdDb && ! clipFlags[i])
        {
            clipFlags.set (i, true);
            changed = true;
        }
    }

    if (changed)
        repaint();
}

void LevelMeterView::mouseDown (const juce::MouseEvent&)
{
    clipFlags.fill (false);
    repaint();
}

LevelMeterView::BarLayout LevelMeterView::layOutBars (float width) const
{
    const auto n = displayLevelsDb.size();
    // An out-of-range drawMode is clamped, and an unset one reads as 0.
    const auto mode = juce::jlimit (0, largestDrawMode, (int) props[drawModeProperty]);
    const auto w = (int) width;
    BarLayout layout;

    // With fewer whole pixels than channels, paint draws a single bar across the whole width,
    // showing the loudest channel and any lit clip.
    if (w < n)
    {
        layout.barWidth = width;
        layout.extent = width;
        layout.single = true;
        return layout;
    }

    // Example, width 100 with 8 channels: roomy, so the gap is 1. Modes 0 and 1 give bars 11 wide
    // and an extent of 96; mode 1 starts at x 2, and mode 0 widens the well to 100. Mode 2 gives
    // bars 11.5 wide that fill all 100.
    const auto roomy = w >= 2 * n;
    layout.gap = roomy ? 1.0f : 0.0f;

    // Without room for gaps, modes 0 and 1 fall back to bars one pixel wide and mode 2 to an even
    // split of the width.
    if (mode == 2)
        layout.barWidth = roomy ? (width - (float) n) / (float) n : width / (float) n;
    else
        layout.barWidth = roomy ? (float) (w / n - 1) : 1.0f;

    layout.extent = (float) n * (layout.barWidth + layout.gap);

    if (mode == 1)
        layout.x0 = (width - layout.extent) / 2.0f;

    // From the left, the well spans the whole width; otherwise only what the bars cover.
    if (mode == 0)
        layout.extent = width;

    return layout;
}

void LevelMeterView::paint (juce::Graphics& g)
{
    View::paint (g);

    const auto n = displayLevelsDb.size();

    if (n == 0)
        return;

    const auto bounds = getLocalBounds().toFloat();
    const auto y0 = juce::jmin (bounds.getHeight(), clipStripHeight);
    const auto layout = layOutBars (bounds.getWidth());

    g.setColour (wellColour);
    g.fillRect (juce::Rectangle<float> (layout.x0, y0, layout.extent, bounds.getHeight() - y0));

    if (layout.single)
    {
        const auto loudest = std::max_element (displayLevelsDb.begin(), displayLevelsDb.end());
        paintBar (g, layout.x0, layout.barWidth, *loudest, clipFlags.contains (true));
        return;
    }

    for (int i = 0; i < n; ++i)
        paintBar (g, (layout.barWidth + layout.gap) * (float) i + layout.x0, layout.barWidth, displayLevelsDb[i], clipFlags[i]);
}

void LevelMeterView::paintBar (juce::Graphics& g, float x, float barWidth, float levelDb, bool clipLit) const
{
    const auto height = (float) getHeight();
    const auto y0 = juce::jmin (height, clipStripHeight);
    const auto h = height - y0;

    g.setColour (clipLit ? clipColour : wellColour);
    g.fillRect (juce::Rectangle<float> (x, 0.0f, barWidth, clipIndicatorHeight));

    // Example: -12 dB over a 100-pixel bar area puts the top 25 pixels below the clip strip;
    // levels above 0 dB reach the top and take the over colours.
    const auto top = juce::jlimit (y0, y0 + h, y0 + std::round ((1.0f - (levelDb - floorDb) / -floorDb) * h));
    const auto over = levelDb > clipThresholdDb;
    g.setGradientFill (juce::ColourGradient::vertical (over ? overTopColour : barTopColour, 0.0f,
                                                       over ? overBottomColour : barBottomColour, h));
    g.fillRect (juce::Rectangle<float> (x, top, barWidth, h));
}

} // namespace tessaline
