/*
 * Checks where a knob's indicator points for a given value: the knob takes its start and end
 * angles as text properties and places the value between them clockwise. The turn is read back
 * from the indicator child's transform. Angles are compared modulo 360, so 270 and -90 count as
 * equal.
 */
#include "support/editor/ValueViewFixture.h"
#include "editor/values/AzimuthKnobView.h"
#include "editor/values/ElevationKnobView.h"
#include "editor/values/RadiusKnobView.h"

#include <EditorData.h>

#include <cmath>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    using KnobViewTest = klvtest::ValueViewFixture;

    /** The indicator's turn in degrees, within [-180, 180). */
    float indicatorDegrees (KnobView& knob)
    {
        knob.turnIndicator();
        const auto t = knob.getChildComponent (0)->getTransform();
        // For a rotation, mat00 is the cosine and mat10 the sine of the angle, so atan2 of the two
        // gives the turn in radians.
        return std::atan2 (t.mat10, t.mat00) * 180.0f / juce::MathConstants<float>::pi;
    }

    // std::remainder maps a difference into [-180, 180], so a turn read as -90 matches an expected
    // 270.
    float wrapped (float degrees)  { return std::remainder (degrees, 360.0f); }

    template <typename Knob>
    std::unique_ptr<KnobView> knob (ApvtsManager& manager, const char* start, const char* end, const juce::String& paramId = {})
    {
        auto view = std::make_unique<Knob> (manager);
        view->setBounds (0, 0, 64, 64);
        view->setProperty ("start", start);   // the script sends the angles as text
        view->setProperty ("end", end);

        // With an empty id no paramId property is set at all.
        if (paramId.isNotEmpty())
            view->setProperty ("paramId", paramId);

        return view;
    }
}

TEST_F (KnobViewTest, sphericalKnobsTurnWithThePosition)
{
    // Radius: the range -150 to 150 spans 300 degrees; (3, 3, 3) has radius 5.196152, which is
    // 0.99926 of 5.2, and -150 + 0.99926 * 300 = 149.78. Elevation: equal angles span a full 360,
    // and half of it from 90 lands at 270.
    const struct { const char* kind; juce::Vector3D<double> position; float expectedDegrees; } cases[] = {
        { "azimuth", { 0.0, 1.0, 0.0 }, 0.0f },          // -180 to 180: azimuth 0 upright
        { "azimuth", { 1.0, 0.0, 0.0 }, 90.0f },
        { "elevation", { 0.0, 1.0, 0.0 }, 270.0f },      // 90 to 90: a full turn from 90, elevation 0 half way
        { "radius", { 0.0, 0.0, 0.0 }, -150.0f },
        { "radius", { 3.0, 3.0, 3.0 }, 149.78f },        // 5.196152 of 5.2: just below the end
    };

    for (const auto& c : cases)
    {
        manager.setPosition (c.position);
        const auto view = juce::String (c.kind) == "azimuth"   ? knob<AzimuthKnobView> (manager, "-180", "180")
                        : juce::String (c.kind) == "elevation" ? knob<ElevationKnobView> (manager, "90", "90")
                                                               : knob<RadiusKnobView> (manager, "-150", "150");
        EXPECT_NEAR (wrapped (indicatorDegrees (*view) - c.expectedDegrees), 0.0f, 0.02f) << c.kind << " " << c.expectedDegrees;
    }
}

TEST_F (KnobViewTest, aParameterKnobSpansFromStartToEndClockwise)
{
    // In these cases WChannelGain runs from -3 dB at the start angle to 0 dB at the end; -1.5 dB
    // is half way, so from 100 to 80 clockwise (340 degrees) it lands at 100 + 170 = 270, and with
    // equal angles at 90 + 180 = 270.
    const struct { const char* start; const char* end; float dB; float expectedDegrees; } cases[] = {
        { "-135", "135", -3.0f, -135.0f },
        { "-135", "135", 0.0f, 135.0f },
        { "100", "80", -1.5f, 270.0f },   // the rest of the circle: 340 degrees from 100
        { "90", "90", -1.5f, 270.0f },    // equal angles: a full turn
    };

    for (const auto& c : cases)
    {
        manager.setValue (WChannelGain(), c.dB);
        const auto view = knob<KnobView> (manager, c.start, c.end, WChannelGain());
        EXPECT_NEAR (wrapped (indicatorDegrees (*view) - c.expectedDegrees), 0.0f, 0.01f) << c.start << " " << c.end << " " << c.dB;
    }
}

TEST_F (KnobViewTest, anIdThatNamesNoParameterRestsAtTheStart)
{
    // An empty id leaves paramId unset, and the other string names no parameter; both must leave
    // the indicator at the start angle.
    for (const auto* id : { "", "WChanelGain" })
        EXPECT_NEAR (indicatorDegrees (*knob<KnobView> (manager, "-135", "135", id)), -135.0f, 0.01f) << id;
}

TEST_F (KnobViewTest, theColourChoosesTheIndicatorAndAnUnknownOneKeepsIt)
{
    KnobView view (manager);
    auto& indicator = dynamic_cast<juce::ImageComponent&> (*view.getChildComponent (0));
    // A knob with no knobColor property has no indicator image yet.
    EXPECT_FALSE (indicator.getImage().isValid());

    const auto pink = juce::ImageCache::getFromMemory (EditorData::KnobIndicatorPink_png, EditorData::KnobIndicatorPink_pngSize);
    view.setProperty ("knobColor", "pink");
    EXPECT_TRUE (indicator.getImage() == pink);

    // "red" is not a colour the knob takes, so the pink image stays.
    view.setProperty ("knobColor", "red");
    EXPECT_TRUE (indicator.getImage() == pink);

    view.setProperty ("knobColor", "purple");
    // A colour the knob takes replaces the image; only its width is compared.
    EXPECT_EQ (indicator.getImage().getWidth(), 129);
}
