/*
 * Draws the ground pictures of the about page and of a modal dialog, both built on a shared
 * rounded panel with a hairline edge. Each is drawn larger than it appears in the window, so every
 * style sheet length is multiplied by the canvas unit.
 */
#include "PanelPictures.h"

#include "ShownSizes.h"

namespace artwork
{

namespace
{
void drawPanel (const DrawingKit& kit, Canvas& canvas, juce::Rectangle<float> panel)
{
    const auto& style = kit.style;
    const auto radius = style.length ("panelRadius") * canvas.unit;

    canvas.g.setColour (style.colour ("display"));
    canvas.g.fillRoundedRectangle (panel, radius);
    canvas.g.setColour (style.colour ("displayEdge"));
    // The edge is inset by half a unit, pulling its stroke in from the panel's outline.
    canvas.g.drawRoundedRectangle (panel.reduced (canvas.unit / 2), radius, style.length ("hairline") * canvas.unit);
}
} // namespace

juce::Image drawAboutGround (const DrawingKit& kit)
{
    // 980 pixels drawn for the 344 the pan area shows, a ratio of about 2.85.
    Canvas canvas (980, 978, 980 / shown::panArea);
    const auto panel = canvas.image.getBounds().toFloat();
    drawPanel (kit, canvas, panel);

    // The pan area's circles, faint, in the corner the text leaves free.
    juce::Graphics::ScopedSaveState state (canvas.g);
    // Clipping to the panel less its corner radius keeps the rings off the rounded corners and the
    // rim.
    canvas.g.reduceClipRegion (panel.reduced (kit.style.length ("panelRadius") * canvas.unit).toNearestInt());
    canvas.g.setColour (kit.style.colour ("displayEdge").withAlpha (0.5f));

    for (int ring = 1; ring <= 5; ++ring)
    {
        // Radii step by 12 % of the width, 117.6 px up to 588 px for the 980 px picture, all
        // centred on the bottom-right corner.
        const auto radius = panel.getWidth() * 0.12f * (float) ring;
        canvas.g.drawEllipse (juce::Rectangle<float> (radius * 2, radius * 2).withCentre (panel.getBottomRight()),
                              kit.style.length ("hairline") * canvas.unit);
    }

    return canvas.image;
}

juce::Image drawModalPanel (const DrawingKit& kit)
{
    // The view dims the window itself and stretches this over it: the panel sits in
    // the middle of a transparent picture.
    Canvas canvas (1232, 860, 1232 / shown::window);
    const auto bounds = canvas.image.getBounds().toFloat();
    // 56 % by 50 % of the picture, about 690 × 430 px, centred; the rest stays transparent.
    const auto panel = bounds.withSizeKeepingCentre (bounds.getWidth() * 0.56f, bounds.getHeight() * 0.5f);
    drawPanel (kit, canvas, panel);

    const auto titleBar = panel.withHeight (28.0f * canvas.unit).reduced (canvas.unit);
    canvas.g.setColour (kit.style.colour ("displayRaised"));
    // Only a strip one hairline thick at the bottom of the title bar is filled, a separator line
    // under the title.
    canvas.g.fillRect (titleBar.withTrimmedTop (titleBar.getHeight() - kit.style.length ("hairline") * canvas.unit));
    return canvas.image;
}

} // namespace artwork
