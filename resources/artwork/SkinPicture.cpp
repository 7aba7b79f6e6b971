/*
 * Paints the whole window background for one appearance and window size at the skin's pixel size,
 * with every coordinate given in the window's design pixels. drawSkin makes a SkinDrawing, whose
 * constructor scales its canvas's graphics once. draw() then paints in a fixed order: the chassis,
 * the top row, the position panel, in the advanced size the rotation and scale panel and the side
 * panel, and the knobs last. Panel edges come from layout boxes, found by view type and parameter
 * id or by refId and widened by the gap, and SkinParts does the painting. topRow must run before
 * positionPanel, since it sets topRowBottom.
 */
#include "SkinPicture.h"

#include "SkinParts.h"

namespace artwork
{

// Both functions choose by the same test, so each size's window and skin pair up: 1030 by 658
// design pixels become 2944 by 1880 pixels, about 2.86 times larger in each direction.
juce::Rectangle<int> windowBounds (WindowSize size)
{
    return size == WindowSize::basic ? juce::Rectangle<int> (1030, 658) : juce::Rectangle<int> (1407, 853);
}

juce::Rectangle<int> skinBounds (WindowSize size)
{
    return size == WindowSize::basic ? juce::Rectangle<int> (2944, 1880) : juce::Rectangle<int> (4020, 2438);
}

namespace
{
// Between panels, and between a panel and the window's edge.
constexpr float gap = 6.0f;

// From the middle of an attenuation selector's caption down to the selector.
constexpr float selectorCaptionDistance = 12.0f;

using ScaleMark = SkinParts::ScaleMark;

// Where knobs() puts a knob's caption: centred 30 above or below the knob's box, or to its left
// and right-aligned.
enum class CaptionPlace
{
    above,
    below,
    left
};

/** A knob's caption and the marks of its scale, from 0 to 1 over the knob's turn. */
struct KnobFace
{
    // View type that knobs() compares with each laid-out view's type.
    const char* type;
    // Compared for equality with each laid-out knob's paramId; a knob of the right type with
    // another id is skipped.
    const char* paramId;
    const char* caption;
    CaptionPlace place;
    std::vector<ScaleMark> marks;
};

// Shared by the azimuth knob and the yaw, pitch and roll knobs; it has no mark at 1, and the value
// 0 carries the 180 label.
const std::vector<ScaleMark> halfTurnEachWay { { 0.0f, "180" }, { 0.25f, "-90" }, { 0.5f, "0" }, { 0.75f, "90" } };
// Shared by the width, depth and height knobs.
const std::vector<ScaleMark> scaleFactor { { 0.0f, "0" }, { 0.5f, "1.5" }, { 1.0f, "3" } };

// A laid-out knob gets a body and a caption only if one entry here has both its view type and its
// paramId; one entry can match several knobs, and a knob that matches none is left bare.
const std::vector<KnobFace> knobFaces {
    { "AzimuthKnobView", "", "AZIMUTH", CaptionPlace::above, halfTurnEachWay },
    { "ElevationKnobView", "", "ELEVATION", CaptionPlace::above, { { 0.25f, "-90" }, { 0.5f, "0" }, { 0.75f, "90" } } },
    { "RadiusKnobView", "", "RADIUS", CaptionPlace::above, { { 0.0f, "0" }, { 0.5f, "2.6" }, { 1.0f, "5.2" } } },
    { "KnobView", "Panner3D_YAW", "YAW", CaptionPlace::above, halfTurnEachWay },
    { "KnobView", "Panner3D_PITCH", "PITCH", CaptionPlace::above, halfTurnEachWay },
    { "KnobView", "Panner3D_ROLL", "ROLL", CaptionPlace::above, halfTurnEachWay },
    { "KnobView", "Width", "WIDTH", CaptionPlace::above, scaleFactor },
    { "KnobView", "Depth", "DEPTH", CaptionPlace::above, scaleFactor },
    { "KnobView", "Height", "HEIGHT", CaptionPlace::below, scaleFactor },
    { "KnobView", "WChannelGain", "DENSITY", CaptionPlace::left, { { 0.0f, "-3" }, { 0.5f, "-1.5" }, { 1.0f, "0" } } },
};

// Starts from the first box and unites every box into it, so the list must hold at least one box:
// dereferencing begin() of an empty list is undefined.
juce::Rectangle<float> unionOf (std::initializer_list<juce::Rectangle<float>> boxes)
{
    auto result = *boxes.begin();

    for (const auto& box : boxes)
        result = result.getUnion (box);

    return result;
}

class SkinDrawing
{
public:
    // Members are set up in declaration order, so size must stay declared before canvas, which is
    // sized from it, and canvas before parts, which draws through canvas.g.
    SkinDrawing (const DrawingKit& kit, Appearance appearance, WindowSize sizeToUse, const ApplicationLayout& layoutToUse)
        : size (sizeToUse),
          layout (layoutToUse),
          canvas (skinBounds (size).getWidth(), skinBounds (size).getHeight(),
                  (float) skinBounds (size).getWidth() / (float) windowBounds (size).getWidth(), true),
          parts (canvas.g, kit, appearance),
          isDark (appearance == Appearance::dark)
    {
        // Everything below is in the window's design pixels.
        canvas.g.addTransform (juce::AffineTransform::scale ((float) skinBounds (size).getWidth() / (float) windowBounds (size).getWidth(),
                                                             (float) skinBounds (size).getHeight() / (float) windowBounds (size).getHeight()));
    }

    // Each step paints over the ones before it, so the chassis goes first and the knobs last,
    // above their panels; topRow also sets topRowBottom, which positionPanel reads. In the basic
    // size only the top row, the position panel and the knobs are painted.
    juce::Image draw()
    {
        parts.chassis();
        topRow();
        positionPanel();

        if (size == WindowSize::advanced)
        {
            rotationAndScalePanel();
            sidePanel();
        }

        knobs();
        return canvas.image;
    }

private:
    juce::Rectangle<float> box (const juce::String& type, const juce::String& paramId = {}) const { return layout.withParameter (type, paramId).bounds; }
    juce::Rectangle<float> region (const juce::String& refId) const { return layout.withRefId (refId).bounds; }

    // The title box starts 14 in from the panel's left edge and 8 down from its top, and is 14
    // high: a panel at (6, 200) gets its title in a box running from (20, 208) down to y 222.
    void title (const juce::String& text, juce::Rectangle<float> panel)
    {
        parts.caption (text, panel.reduced (14.0f, 8.0f).withHeight (14.0f), juce::Justification::centredLeft);
    }

    // A 120 by 12 box centred over the content, with its middle `distance` above the content's
    // top: content whose top is at y 100, with distance 24, gives a box from y 82 to 94.
    static juce::Rectangle<float> captionAreaAbove (juce::Rectangle<float> content, float distance)
    {
        return juce::Rectangle<float> (120.0f, 12.0f).withCentre ({ content.getCentreX(), content.getY() - distance });
    }

    void captionAbove (const juce::String& text, juce::Rectangle<float> content, float distance)
    {
        parts.caption (text, captionAreaAbove (content, distance), juce::Justification::centred, SkinParts::Tone::dim);
    }

    /** The three panels of the top row: the input strip, the stage with both pan areas
        and the logo, and the output strip. */
    void topRow()
    {
        const auto input = box ("InputLevelMeterView"), inputSelector = box ("InputChannelConfigSelect");
        const auto output = box ("OutputLevelMeterView"), outputSelector = box ("OutputChannelConfigSelect");
        const auto fader = box ("MasterGainSliderView"), gain = box ("GenericLabelView", "MasterGain");
        const auto topView = box ("LeftPanAreaView"), view3d = box ("RightPanAreaView");
        const auto logo = region ("logoArea");

        // All three top panels end 14 below the lowest of the two selectors and the logo; the
        // value is kept so that positionPanel can start a gap lower.
        topRowBottom = juce::jmax (inputSelector.getBottom(), outputSelector.getBottom(), logo.getBottom()) + 14.0f;
        // The stage is sized from the two pan areas, a gap wider on each side. The input strip
        // then fills from the window's edge to a gap before the stage, and the output strip runs
        // from a gap after the stage to a gap inside the basic panel's right edge.
        const auto stage = juce::Rectangle<float>::leftTopRightBottom (topView.getX() - gap, gap, view3d.getRight() + gap, topRowBottom);
        const auto inputStrip = juce::Rectangle<float>::leftTopRightBottom (gap, gap, stage.getX() - gap, topRowBottom);
        const auto outputStrip = juce::Rectangle<float>::leftTopRightBottom (stage.getRight() + gap, gap, region ("basicPanel").getRight() - gap, topRowBottom);

        parts.panel (inputStrip);
        captionAbove ("INPUT", input, 24.0f);
        parts.meter (input, true);
        parts.selectorWell (inputSelector);

        parts.panel (stage);
        parts.panAreaGround (topView);
        parts.frame (view3d);
        parts.logo (logo);

        parts.panel (outputStrip);
        // The caption is centred over the fader and the output meter together.
        captionAbove ("OUTPUT", unionOf ({ fader, output }), 24.0f);
        parts.fader (fader);
        parts.meter (output, false);
        // The well is 2 wider on each side and 1 taller above and below than the gain label; its
        // caption sits 3 under the label and is 12 high.
        parts.well (gain.expanded (2.0f, 1.0f));
        parts.caption ("MASTER GAIN", gain.withY (gain.getBottom() + 3.0f).withHeight (12.0f), juce::Justification::centred, SkinParts::Tone::dim);
        parts.selectorWell (outputSelector);
    }

    /** The basic panel's bottom row: spherical position knobs, X, Y and Z, and the
        switch to the advanced size. */
    void positionPanel()
    {
        // In the advanced size the panel stops half a gap above the basic panel's bottom; in the
        // basic size it stops a full gap above the left column's bottom.
        const auto bottom = size == WindowSize::advanced ? region ("basicPanel").getBottom() - gap / 2 : region ("leftColumn").getBottom() - gap;
        const auto panel = juce::Rectangle<float>::leftTopRightBottom (gap, topRowBottom + gap, region ("basicPanel").getRight() - gap, bottom);
        parts.panel (panel);
        title ("POSITION", panel);

        for (auto [paramId, axis] : { std::pair ("Panner3D_X", "X"), std::pair ("Panner3D_Y", "Y"), std::pair ("Panner3D_Z", "Z") })
        {
            const auto label = box ("GenericLabelView", paramId);
            parts.well (label.expanded (3.0f, 2.0f));
            // The axis letter sits in a box 14 wide whose right edge is 7 left of the value label.
            parts.caption (axis, label.withWidth (14.0f).withRightX (label.getX() - 7.0f), juce::Justification::centredRight);
        }

        // The light is on only in the advanced size, so each skin shows the switch state it is
        // drawn for.
        parts.modeButton (box ("AdvancedModeSwitch"), "ADVANCED", size == WindowSize::advanced);
    }

    void rotationAndScalePanel()
    {
        const auto area = region ("rotationScalePanel");
        // The panel begins half a gap below the area's top and ends a gap inside its right and
        // bottom edges.
        const auto panel = juce::Rectangle<float>::leftTopRightBottom (gap, area.getY() + gap / 2, area.getRight() - gap, area.getBottom() - gap);
        parts.panel (panel);
        title ("ROTATION", panel);

        const auto width = box ("KnobView", "Width"), depth = box ("KnobView", "Depth"), height = box ("KnobView", "Height");
        // SCALE is centred over all three scale knobs, 44 above the highest of them.
        captionAbove ("SCALE", unionOf ({ width, depth, height }), 44.0f);

        // The links sit on the lines between the scales they tie together.
        parts.connector (width.getCentre(), depth.getCentre());
        parts.connector (width.getCentre(), height.getCentre());
        parts.connector (height.getCentre(), depth.getCentre());

        // The wells are drawn after the lines, so they cover the lines where they meet each
        // switch; each well is 4 larger than its switch on every side.
        for (auto paramId : { "DepthWidthLink", "WidthHeightLink", "HeightDepthLink" })
            parts.roundWell (box ("ScaleLinkSwitch", paramId).expanded (4.0f));

        // Lit only in the dark skin.
        parts.modeButton (box ("DarkModeSwitch"), "DARK", isDark);
    }

    void sidePanel()
    {
        const auto area = region ("sidePanel");
        const auto panel = juce::Rectangle<float>::leftTopRightBottom (area.getX(), gap, area.getRight() - gap, area.getBottom() - gap);
        parts.panel (panel);
        // The order strip is turned by 40 degrees about its middle, and its well with it.
        const auto order = box ("TranscodingQualitySlider");
        const auto turn = juce::AffineTransform::rotation (juce::degreesToRadians (-40.0f), order.getCentreX(), order.getCentreY());
        // The well is 8 larger than the slider in both directions, and its height before that is
        // the slider's width times 64/464: a slider 232 wide gets a 240 by 40 well.
        const auto strip = order.withSizeKeepingCentre (order.getWidth() + 8.0f, order.getWidth() * 64.0f / 464.0f + 8.0f);
        {
            // Restores the graphics state when the block ends, so the turn applies to this well
            // alone and not to the caption or anything drawn after it.
            juce::Graphics::ScopedSaveState turned (canvas.g);
            canvas.g.addTransform (turn);
            parts.well (strip);
        }
        // transformedBy gives the upright box around the turned strip, so the caption clears the
        // strip's highest corner rather than its unturned top.
        captionAbove ("TRANSCODING ORDER", strip.transformedBy (turn), 14.0f);

        const auto gainSelector = box ("DistanceGainAttSelectView"), eqSelector = box ("DistanceEqGainAttSelectView");
        const auto gainPlot = box ("DistanceGainAttPlotView"), eqPlot = box ("DistanceEqGainAttPlotView");
        const auto link = box ("DistanceAttLinkSwitch");

        // The link's line runs from the gain plot to above the EQ selector's caption, not through it.
        parts.connector ({ link.getCentreX(), gainPlot.getBottom() },
                         { link.getCentreX(), captionAreaAbove (eqSelector, selectorCaptionDistance).getY() - 1.0f });
        // The link well and its caption are drawn after the line, over its end; LINK starts 8
        // right of the switch in a box 40 wide.
        parts.roundWell (link.expanded (3.0f));
        parts.caption ("LINK", link.withX (link.getRight() + 8.0f).withWidth (40.0f), juce::Justification::centredLeft, SkinParts::Tone::dim);

        // Both attenuation columns take the same steps: a caption 12 above the selector, the
        // selector's well, then the plot's well and grid.
        for (auto [selector, plot, name] : { std::tuple (gainSelector, gainPlot, "GAIN ATTENUATION"), std::tuple (eqSelector, eqPlot, "EQ ATTENUATION") })
        {
            captionAbove (name, selector, selectorCaptionDistance);
            parts.selectorWell (selector);
            plotGround (plot);
        }
    }

    /** The attenuation plots draw their curve alone: the well and a distance grid are
        the skin's, one line per scene unit of distance. */
    void plotGround (juce::Rectangle<float> plot)
    {
        // The well is 3 larger on each side than the plot, so the grid lines fall inside it.
        parts.well (plot.expanded (3.0f));
        // With maxDistance = 3√3 ≈ 5.196, the distances 1 to 5 fit and 6 ends the loop, giving
        // lines at about 0.192, 0.385, 0.577, 0.770 and 0.962 of the width.
        const auto maxDistance = 3.0f * std::sqrt (3.0f);
        std::vector<float> distances;

        for (int distance = 1; (float) distance < maxDistance; ++distance)
            distances.push_back ((float) distance / maxDistance);

        // A single horizontal line, across the middle.
        parts.grid (plot, distances, { 0.5f });
    }

    void knobs()
    {
        for (const auto& face : knobFaces)
            for (const auto& knob : layout.ofType (face.type))
            {
                if (knob.paramId != face.paramId)
                    continue;

                const auto b = knob.bounds;
                // The start and end angles come from the laid-out knob's own properties, so the
                // scale turns the same way as that knob.
                parts.knobBody (b, (float) knob.properties["start"], (float) knob.properties["end"], face.marks);

                // Captions above or below are centred 30 from the knob's top or bottom edge. A
                // left caption is centred 64 left of the knob's left edge and right-aligned in its
                // 80-wide box, so its text ends 24 left of the knob.
                const auto caption = juce::Rectangle<float> (80.0f, 12.0f);
                const auto dim = SkinParts::Tone::dim;

                if (face.place == CaptionPlace::above)
                    parts.caption (face.caption, caption.withCentre ({ b.getCentreX(), b.getY() - 30.0f }), juce::Justification::centred, dim);
                else if (face.place == CaptionPlace::below)
                    parts.caption (face.caption, caption.withCentre ({ b.getCentreX(), b.getBottom() + 30.0f }), juce::Justification::centred, dim);
                else
                    parts.caption (face.caption, caption.withCentre ({ b.getX() - 64.0f, b.getCentreY() }), juce::Justification::centredRight, dim);
            }
    }

    const WindowSize size;
    const ApplicationLayout& layout;
    Canvas canvas;
    SkinParts parts;
    const bool isDark;
    // Set by topRow and read by positionPanel; it stays 0 until topRow runs.
    float topRowBottom = 0.0f;
};
} // namespace

juce::Image drawSkin (const DrawingKit& kit, Appearance appearance, WindowSize size, const ApplicationLayout& layout)
{
    // Each call builds a fresh SkinDrawing with its own image; nothing is kept between calls.
    return SkinDrawing (kit, appearance, size, layout).draw();
}

} // namespace artwork
