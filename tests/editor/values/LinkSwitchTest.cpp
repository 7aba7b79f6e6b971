/*
 * Tests the two link switches. Each is shown through the Shown helper, which builds the switch on
 * the fixture's parameter manager, sizes it, paints it once so its timer runs, and clicks its
 * centre. The scale link must tie the scales as links come on and never leave exactly two links
 * on. The attenuation link copies the gain settings to the EQ when it is switched on. The drawn on
 * state follows the parameter only at a later tick, an unknown id switches nothing, and the host
 * must see every gesture ended.
 */
#include "support/editor/DesktopInput.h"
#include "support/editor/ValueViewFixture.h"
#include "editor/attenuation/DistanceAttLinkSwitch.h"
#include "editor/values/ScaleLinkSwitch.h"
#include "support/MessagePump.h"
#include "trellis/Rendering.h"

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    using LinkSwitchTest = klvtest::ValueViewFixture;

    template <typename Switch>
    struct Shown
    {
        // An empty paramId leaves the property unset; the DistanceAttLinkSwitch test relies on
        // this.
        Shown (ApvtsManager& manager, const juce::String& paramId = {}) : view (manager)
        {
            if (paramId.isNotEmpty())
                view.setProperty ("paramId", paramId);

            view.setBounds (0, 0, 40, 40);
            klvtest::render (view);   // the first paint starts the picture's timer
        }

        // The centre of the 40 by 40 bounds.
        void click()  { input.click ({ 20, 20 }); }

        Switch view;
        klvtest::DesktopInput input { view };
    };
}

TEST_F (LinkSwitchTest, scaleLinksAreNeverLeftTwoOnAndTieTheScales)
{
    struct Case
    {
        const char* name;
        std::array<bool, 3> linksBefore;
        const juce::String& clicked;
        std::array<float, 3> scalesBefore;
        std::array<bool, 3> linksAfter;
        std::array<float, 3> scalesAfter;
    };

    // With no links on, clicking one ties the two scales it joins, copying width's 2.0 to height.
    // A second link turns all three links on and sets every scale to 2.0. Clicking any link while
    // all three are on turns every link off and leaves the scales alone.
    const Case cases[] = {
        { "one link", { false, false, false }, WidthHeightLink(), { 2.0f, 1.0f, 1.0f }, { true, false, false }, { 2.0f, 2.0f, 1.0f } },
        { "a second link ties all three", { true, false, false }, HeightDepthLink(), { 2.0f, 1.5f, 0.5f }, { true, true, true }, { 2.0f, 2.0f, 2.0f } },
        { "off from three", { true, true, true }, DepthWidthLink(), { 2.0f, 1.5f, 0.5f }, { false, false, false }, { 2.0f, 1.5f, 0.5f } },
    };

    const juce::String* links[] = { &WidthHeightLink(), &HeightDepthLink(), &DepthWidthLink() };
    const juce::String* scales[] = { &Width(), &Height(), &Depth() };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Each case sets its own links and scales, because the manager keeps whatever the previous
        // case left.
        for (size_t i = 0; i < 3; ++i)
        {
            manager.setBoolValue (*links[i], c.linksBefore[i]);
            manager.setValue (*scales[i], c.scalesBefore[i]);
        }

        // A new switch for each case, bound to that case's link.
        Shown<ScaleLinkSwitch> shown (manager, c.clicked);
        shown.click();

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (manager.getBoolValue (*links[i]), c.linksAfter[i]) << *links[i];
            EXPECT_NEAR (manager.getValue (*scales[i]), c.scalesAfter[i], 1.0e-5f) << *scales[i];
        }
    }

    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (LinkSwitchTest, theAttenuationLinkCopiesTheGainSettingsToTheEqWhenSwitchedOn)
{
    manager.setValue (DistanceGainAttCurve(), 1.0f);   // "Linear"
    manager.setValue (DistanceGainAttStart(), 1.5f);
    manager.setValue (DistanceGainAttEnd(), 4.0f);
    Shown<DistanceAttLinkSwitch> shown (manager);

    shown.click();
    EXPECT_TRUE (manager.getBoolValue (DistanceAttLink()));
    EXPECT_EQ (manager.getValueText (DistanceEqGainAttCurve()), "Linear");
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttStart()), 1.5f, 1.0e-5f);
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttEnd()), 4.0f, 1.0e-5f);

    manager.setValue (DistanceGainAttStart(), 0.5f);   // the link writes both kinds only through the manager's setters
    shown.click();
    EXPECT_FALSE (manager.getBoolValue (DistanceAttLink()));
    // Switching off copies nothing: the EQ start keeps 1.5 although the gain start is now 0.5.
    EXPECT_NEAR (manager.getValue (DistanceEqGainAttStart()), 1.5f, 1.0e-5f);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (LinkSwitchTest, thePictureFollowsTheParameterAtTheNextTick)
{
    Shown<ScaleLinkSwitch> shown (manager, WidthHeightLink());
    EXPECT_FALSE (shown.view.isShowingOn());

    shown.click();
    EXPECT_TRUE (manager.getBoolValue (WidthHeightLink()));
    EXPECT_FALSE (shown.view.isShowingOn());   // not at once
    // The picture changes only once pending messages have run, such as its timer tick.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return shown.view.isShowingOn(); }));

    manager.setBoolValue (WidthHeightLink(), false);   // as the host would
    // A change made outside the switch is picked up the same way.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return ! shown.view.isShowingOn(); }));
}

TEST_F (LinkSwitchTest, anIdThatNamesNoParameterShowsOffAndSwitchesNothing)
{
    // An empty id and an id that matches no parameter.
    for (const auto* id : { "", "WidthHieghtLink" })
    {
        Shown<ScaleLinkSwitch> shown (manager, id);
        shown.click();
        klvtest::pumpMessages (100);
        EXPECT_FALSE (shown.view.isShowingOn()) << id;
    }

    // No click may add a scale link or open a gesture on a link parameter.
    EXPECT_EQ (manager.getNumScaleLinks(), 0);
    EXPECT_EQ (host.begins (WidthHeightLink()), 0);
}
