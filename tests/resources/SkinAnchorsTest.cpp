#include "EmbeddedPicture.h"
#include "resources/artwork/ApplicationLayout.h"

#include <gtest/gtest.h>

using artwork::ApplicationLayout;
using klvtest::embeddedPicture;

namespace
{
struct Skin
{
    const char* name;
    bool advanced;
    juce::Rectangle<int> window;
};

const Skin skins[] { { "SkinLight_png", false, { 1030, 658 } },
                     { "SkinDark_png", false, { 1030, 658 } },
                     { "SkinLightAdvanced_png", true, { 1407, 853 } },
                     { "SkinDarkAdvanced_png", true, { 1407, 853 } } };

const juce::StringArray knobTypes { "AzimuthKnobView", "ElevationKnobView", "RadiusKnobView", "KnobView" };

/** A skin with the application laid out at its window size: points in the window's
    design pixels are read from the skin at its own scale. */
class LaidOutSkin
{
public:
    explicit LaidOutSkin (const Skin& skin)
        : picture (embeddedPicture (skin.name)),
          layout (juce::File (KLV_EDITOR_BUNDLE), skin.advanced, skin.window),
          scale ((float) picture.getWidth() / (float) skin.window.getWidth())
    {
    }

    juce::Colour at (juce::Point<float> point) const
    {
        return picture.getPixelAt ((int) (point.x * scale), (int) (point.y * scale));
    }

    /** The bounds, in design pixels, of what in the area differs from `ground`; empty
        when nothing does. */
    juce::Rectangle<float> inkBounds (juce::Rectangle<float> area, juce::Colour ground) const
    {
        const auto pixels = (area * scale).toNearestInt();
        juce::Rectangle<int> ink;

        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                if (picture.getPixelAt (x, y) != ground)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        return ink.toFloat() / scale;
    }

    const juce::Image picture;
    const ApplicationLayout layout;
    const float scale;
};
} // namespace

TEST (SkinAnchors, theLogoLiesInsideTheAboutClickArea)
{
    for (const auto& skin : skins)
    {
        SCOPED_TRACE (skin.name);
        const LaidOutSkin laidOut (skin);
        const auto logo = laidOut.layout.withRefId ("logoArea").bounds;
        const auto ground = laidOut.at (logo.expanded (5.0f).getTopLeft());

        // Nothing but the panel around the area; the mark inside it, starting at its left
        // edge, reaching past its middle and centred on it from top to bottom.
        auto surround = logo.expanded (6.0f);

        for (auto side : { surround.removeFromTop (6.0f), surround.removeFromBottom (6.0f), surround.removeFromLeft (6.0f), surround.removeFromRight (6.0f) })
            EXPECT_TRUE (laidOut.inkBounds (side, ground).isEmpty());

        const auto mark = laidOut.inkBounds (logo, ground);
        EXPECT_NEAR (mark.getX(), logo.getX(), 4.0f);
        EXPECT_GT (mark.getRight(), logo.getCentreX());
        EXPECT_NEAR (mark.getCentreY(), logo.getCentreY(), 3.0f);
    }
}

TEST (SkinAnchors, everyKnobsFaceIsCentredOnItsKnob)
{
    for (const auto& skin : skins)
    {
        SCOPED_TRACE (skin.name);
        const LaidOutSkin laidOut (skin);
        auto knobs = 0;

        for (const auto& type : knobTypes)
            for (const auto& knob : laidOut.layout.ofType (type))
            {
                SCOPED_TRACE ((type + " " + knob.paramId).toStdString());
                const auto centre = knob.bounds.getCentre();
                const auto radius = juce::jmin (knob.bounds.getWidth(), knob.bounds.getHeight()) / 2.0f;
                const auto face = laidOut.at (centre);

                // The face reaches the knob's rim in every direction and ends there.
                for (int step = 0; step < 8; ++step)
                {
                    const auto angle = juce::MathConstants<float>::twoPi * (float) step / 8.0f;
                    EXPECT_EQ (laidOut.at (centre.getPointOnCircumference (radius * 0.85f, angle)), face);
                    EXPECT_NE (laidOut.at (centre.getPointOnCircumference (radius + 2.0f, angle)), face);
                }

                ++knobs;
            }

        EXPECT_EQ (knobs, skin.advanced ? 10 : 3);
    }
}

TEST (SkinAnchors, levelMetersSitInTheirWells)
{
    for (const auto& skin : skins)
    {
        SCOPED_TRACE (skin.name);
        const LaidOutSkin laidOut (skin);

        for (auto [type, scaleOnLeft] : { std::pair ("InputLevelMeterView", true), std::pair ("OutputLevelMeterView", false) })
        {
            SCOPED_TRACE (type);
            const auto meter = laidOut.layout.withParameter (type, {}).bounds;
            const auto well = laidOut.at (meter.getCentre());
            const auto free = scaleOnLeft ? meter.getRight() : meter.getX();
            const auto outwards = scaleOnLeft ? 1.0f : -1.0f;

            // The well holds the whole meter with a narrow margin, on every side.
            for (auto inside : { meter.getTopLeft() + juce::Point<float> (1.0f, 1.0f), meter.getBottomRight() - juce::Point<float> (1.0f, 1.0f),
                                 juce::Point<float> (free + outwards * 1.5f, meter.getCentreY()),
                                 juce::Point<float> (meter.getCentreX(), meter.getY() - 1.5f),
                                 juce::Point<float> (meter.getCentreX(), meter.getBottom() + 1.5f) })
                EXPECT_EQ (laidOut.at (inside), well);

            for (auto outside : { juce::Point<float> (free + outwards * 6.0f, meter.getCentreY()),
                                  juce::Point<float> (meter.getCentreX(), meter.getY() - 6.0f),
                                  juce::Point<float> (meter.getCentreX(), meter.getBottom() + 6.0f) })
                EXPECT_NE (laidOut.at (outside), well);
        }
    }
}

TEST (SkinAnchors, theAttenuationLinksLineStopsAboveTheEqCaption)
{
    for (const auto& skin : skins)
    {
        if (! skin.advanced)
            continue;

        SCOPED_TRACE (skin.name);
        const LaidOutSkin laidOut (skin);
        const auto link = laidOut.layout.withParameter ("DistanceAttLinkSwitch", {}).bounds;
        const auto selector = laidOut.layout.withParameter ("DistanceEqGainAttSelectView", {}).bounds;
        const auto x = link.getCentreX();

        // The caption's text, in the band between the link and the selector, beside the line.
        const auto band = juce::Rectangle<float>::leftTopRightBottom (selector.getX(), link.getBottom() + 4.0f,
                                                                      x - 3.0f, selector.getY() - 1.0f);
        const auto ground = laidOut.at (band.getTopLeft());
        const auto caption = laidOut.inkBounds (band, ground);
        ASSERT_FALSE (caption.isEmpty());

        // The line leaves the link's well; nothing of it is left where the caption's text is.
        const auto line = laidOut.at ({ x, link.getBottom() + 4.0f });
        ASSERT_NE (line, ground);
        auto lineEnd = link.getBottom() + 4.0f;

        for (auto y = lineEnd; y < selector.getY(); y += 1.0f / laidOut.scale)
            if (laidOut.at ({ x, y }) == line)
                lineEnd = y;

        EXPECT_LT (lineEnd, caption.getY()) << "the line runs into the caption down to " << lineEnd;
    }
}
