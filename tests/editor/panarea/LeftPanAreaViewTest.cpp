/*
 * Tests LeftPanAreaView and its helpers. Scene positions map to view fractions, and the children
 * are rebuilt from the input and output channel configurations: source icons around a handle,
 * layered speaker icons, a headphone, or a turning ambisonic picture. Mouse input reaches the view
 * through a desktop window and edits X and Y, or the yaw, with ctrl-press resets. Each edit is
 * checked against the host's gestures, including when a configuration change arrives during a
 * drag. A second fixture automates the configuration from another thread and checks that the view
 * rebuilds later on the message thread without heap calls.
 */
#include "support/editor/DesktopInput.h"
#include "support/editor/HostAutomation.h"
#include "support/editor/ValueViewFixture.h"
#include "editor/panarea/LeftPanAreaView.h"
#include "editor/panarea/PanAreaMapping.h"
#include "support/MessagePump.h"

#include <EditorData.h>

#include <cmath>

using namespace tessaline;
using namespace tessaline::ParameterIds;

namespace
{
    // Configuration ids used as test inputs. Each one is used only as its name says.
    constexpr ChannelConfigId monoOut = 1, stereo = 3, binaural = 4, surround714 = 26, surround222 = 39,
                              firstOrderAmbisonic = 43, thirdOrderAmbisonic = 45;
    constexpr float pi = juce::MathConstants<float>::pi;

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    /** Where a child shows in its parent, its transform included. */
    juce::Point<float> shownCentre (juce::Component& child)
    {
        // getLocalPoint maps through the child's transform, so a rotated speaker reports the
        // centre where it is drawn, not the centre of its unrotated bounds.
        return child.getParentComponent()->getLocalPoint (&child, child.getLocalBounds().toFloat().getCentre());
    }

    // For a pure rotation, mat10 and mat00 are the sine and cosine of the angle. Screen y grows
    // downward, so a positive result turns the image clockwise.
    float turnOf (const juce::AffineTransform& t)  { return std::atan2 (t.mat10, t.mat00); }

    // juce::Image equality compares shared image objects, not pixels. The == checks below
    // therefore hold only when the view's image came from this same cached decode.
    juce::Image resource (const char* data, int size)  { return juce::ImageCache::getFromMemory (data, size); }

    /** A pan area of the given size on a processor, in a window of its own for real input. */
    struct PanAreaTest : klvtest::ValueViewFixture
    {
        // Builds the view only after both configurations are set and settled, so it starts out
        // with the children of the new configuration. It is then placed in a window-backed input
        // for real mouse events.
        void open (int size, ChannelConfigId input, ChannelConfigId output)
        {
            // The input wraps the view, so it must go before the view it refers to.
            input_.reset();
            view.reset();
            manager.setChannelConfig (false, input);
            manager.setChannelConfig (true, output);
            settle();
            view = std::make_unique<LeftPanAreaView> (manager);
            view->setBounds (0, 0, size, size);
            input_ = std::make_unique<klvtest::DesktopInput> (*view);
        }

        // Same teardown order as in open: the input before the view.
        ~PanAreaTest() override
        {
            input_.reset();
            view.reset();
        }

        klvtest::DesktopInput& mouse()  { return *input_; }

        // Dereferences without a check, so use it only with configurations that show sources.
        ChannelSourceGroupComponent& sources()  { return *view->getSourceGroup(); }

        std::unique_ptr<LeftPanAreaView> view;
        std::unique_ptr<klvtest::DesktopInput> input_;
    };
}

// The x range -3..3 runs from left to right across the view, y = 3 lies at the top, and the height
// z has no effect on the fractions.
TEST (PanAreaMapping, sceneCornersAndCentreAreViewCornersAndCentre)
{
    const struct { juce::Vector3D<double> scene; juce::Point<float> fractions; } cases[] = {
        { { 0.0, 0.0, 0.0 }, { 0.5f, 0.5f } },
        { { -3.0, 3.0, 0.0 }, { 0.0f, 0.0f } },     // left front: top left
        { { 3.0, -3.0, 2.0 }, { 1.0f, 1.0f } },     // right back: bottom right, whatever the height
    };

    for (const auto& c : cases)
        EXPECT_EQ (toViewFractions (c.scene), c.fractions);
}

// At 300 px the six-unit scene gives 50 px per unit. The 32 px handle spans 134..166 around the
// centre at 150.
TEST_F (PanAreaTest, stereoSourcesSitAroundTheHandleAtTheCentre)
{
    open (300, stereo, stereo);
    ASSERT_NE (view->getSourceGroup(), nullptr);
    EXPECT_EQ (view->getAmbisonicVisualizer(), nullptr);

    ASSERT_EQ (sources().sources.size(), 2);
    EXPECT_EQ (sources().sources[0]->getBounds().getCentre(), juce::Point<int> (125, 107));   // L at -30 degrees
    // R at +30 degrees, one unit out: x = 150 + 50·sin 30° = 175, y = 150 − 50·cos 30° ≈ 106.7,
    // rounded to 107.
    EXPECT_EQ (sources().sources[1]->getBounds().getCentre(), juce::Point<int> (175, 107));
    EXPECT_EQ (sources().handle.getBounds(), juce::Rectangle<int> (134, 134, 32, 32));
    // The handle lies at a lower child index than the icons, so it is painted first and shows
    // behind them.
    EXPECT_EQ (sources().sources[0]->getWidth(), 32);

    // The handle lies behind the icons.
    EXPECT_LT (sources().getIndexOfChildComponent (&sources().handle), sources().getIndexOfChildComponent (sources().sources[0]));
}

// X = 1.5 moves the handle to 150 + 1.5·50 = 225, and C, one unit ahead, moves to 150 − 50 = 100.
TEST_F (PanAreaTest, sourceIconsFollowTheGroupAndShowTheirChannelsLabel)
{
    open (300, 7, stereo);   // "LRCS": L, R, C, B
    manager.setValue (Panner3D_X(), 1.5f);
    settle();
    // The test calls followScene itself after settling, to move the icons to the new position.
    view->followScene();

    EXPECT_EQ (sources().handle.getBounds().getCentre(), juce::Point<int> (225, 150));
    EXPECT_EQ (sources().sources[2]->getBounds().getCentre(), juce::Point<int> (225, 100));   // C, a unit ahead

    const struct { int icon; const char* data; int size; } labels[] = {
        { 0, EditorData::ChannelSource_L_png, EditorData::ChannelSource_L_pngSize },
        { 3, EditorData::ChannelSource_B_png, EditorData::ChannelSource_B_pngSize },
    };

    for (const auto& l : labels)
    {
        // The icon shows its label image rescaled to 36 px. A rescale makes a new image, so one
        // centre pixel is compared instead of using ==.
        const auto expected = resource (l.data, l.size).rescaled (36, 36, juce::Graphics::mediumResamplingQuality);
        const auto shown = sources().sources[l.icon]->getImage();
        ASSERT_EQ (shown.getBounds(), expected.getBounds());
        EXPECT_EQ (shown.getPixelAt (18, 18), expected.getPixelAt (18, 18)) << l.icon;
    }
}

// Several speaker kinds share one label image. Kinds 54 and 55 give no valid image, and each kind
// in the speaker table has an image exactly when it is not an LFE.
TEST (PanAreaSourceImages, eachSpeakerKindShowsTheImageOfItsLabelAndLfeShowsNone)
{
    const struct { SpeakerId kind; const char* data; int size; } cases[] = {
        { 0, EditorData::ChannelSource_L_png, EditorData::ChannelSource_L_pngSize },
        { 19, EditorData::ChannelSource_L_png, EditorData::ChannelSource_L_pngSize },
        { 10, EditorData::ChannelSource_C_png, EditorData::ChannelSource_C_pngSize },
        { 46, EditorData::ChannelSource_Ls_png, EditorData::ChannelSource_Ls_pngSize },
        { 37, EditorData::ChannelSource_Top_png, EditorData::ChannelSource_Top_pngSize },
        { 50, EditorData::ChannelSource_TB_png, EditorData::ChannelSource_TB_pngSize },
        { 53, EditorData::ChannelSource_BFR_png, EditorData::ChannelSource_BFR_pngSize },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (getSourceImage (c.kind) == resource (c.data, c.size)) << c.kind;

    EXPECT_FALSE (getSourceImage (54).isValid());
    EXPECT_FALSE (getSourceImage (55).isValid());

    for (const auto& [kind, speaker] : speakerTable())
        EXPECT_EQ (getSourceImage (kind).isValid(), speaker.isLfe == 0) << kind;
}

TEST_F (PanAreaTest, speakersOnAWiderViewAreCentredOnTheirPlaceAndTurnedToTheCentre)
{
    open (333, stereo, stereo);
    // At 333 px the centre is 166.5, and the integer bounds truncate it to 166.
    EXPECT_EQ (sources().handle.getBounds().getCentreX(), 166);   // trunc (166.5)

    auto& speakers = view->getSpeakerGroup()->speakers;
    ASSERT_EQ (speakers.size(), 2);

    // At 333 px a unit is 55.5 px. x = 166.5 ∓ 0.5·55.5 gives 138.75 and 194.25, and y = 166.5 −
    // 0.866·55.5 ≈ 118.43. Each speaker is turned ±30° toward the centre.
    const struct { int index; juce::Point<float> centre; float turn; } cases[] = {
        { 0, { 138.75f, 118.43f }, -pi / 6.0f },
        { 1, { 194.25f, 118.43f }, pi / 6.0f },
    };

    for (const auto& c : cases)
    {
        auto& speaker = *speakers[c.index];
        EXPECT_NEAR (shownCentre (speaker).x, c.centre.x, 0.01f) << c.index;
        EXPECT_NEAR (shownCentre (speaker).y, c.centre.y, 0.01f) << c.index;
        EXPECT_NEAR (turnOf (speaker.getTransform()), c.turn, 1.0e-5f) << c.index;
        // 33 px here and 30 px at 300 px, a tenth of the view rounded down in both cases.
        EXPECT_EQ (speaker.getWidth(), 33);
        EXPECT_EQ (speaker.getHeight(), 33);
        EXPECT_TRUE (speaker.getImage() == resource (EditorData::LeftPanAreaSpeaker_Middle_png, EditorData::LeftPanAreaSpeaker_Middle_pngSize));
    }

    // A resize places them again.
    view->setBounds (0, 0, 300, 300);
    // At 300 px, L sits at 150 − 0.5·50 = 125.
    EXPECT_NEAR (shownCentre (*speakers[0]).x, 125.0f, 0.01f);
    EXPECT_EQ (speakers[0]->getWidth(), 30);
}

TEST_F (PanAreaTest, binauralOutputShowsOneHeadphoneAtAThirteenthOfTheView)
{
    // The icon is 13 % of the view: 300·0.13 = 39, and 333·0.13 ≈ 43.3, which gives 43. Its centre
    // lies 3.5 % of the view above the middle: 150 − 10.5 and 166.5 − 11.655.
    const struct { int size; int iconSize; juce::Point<float> centre; } cases[] = {
        { 300, 39, { 150.0f, 139.5f } },
        { 333, 43, { 166.5f, 154.845f } },
    };

    for (const auto& c : cases)
    {
        open (c.size, stereo, binaural);
        auto& speakers = view->getSpeakerGroup()->speakers;
        ASSERT_EQ (speakers.size(), 1);
        EXPECT_TRUE (speakers[0]->isHeadphone);
        EXPECT_TRUE (speakers[0]->getImage() == resource (EditorData::Headphone_png, EditorData::Headphone_pngSize));
        EXPECT_EQ (speakers[0]->getBounds().getWidth(), c.iconSize);
        EXPECT_EQ (speakers[0]->getBounds().getHeight(), c.iconSize);
        EXPECT_NEAR (shownCentre (*speakers[0]).x, c.centre.x, 0.01f);
        EXPECT_NEAR (shownCentre (*speakers[0]).y, c.centre.y, 0.01f);
    }
}

TEST_F (PanAreaTest, speakersAboveThePlaneLieInFrontOfThoseInItWhichLieInFrontOfThoseBelow)
{
    const auto upper = resource (EditorData::LeftPanAreaSpeaker_Upper_png, EditorData::LeftPanAreaSpeaker_Upper_pngSize);
    const auto middle = resource (EditorData::LeftPanAreaSpeaker_Middle_png, EditorData::LeftPanAreaSpeaker_Middle_pngSize);
    const auto lower = resource (EditorData::LeftPanAreaSpeaker_Lower_png, EditorData::LeftPanAreaSpeaker_Lower_pngSize);
    const auto top = resource (EditorData::LeftPanAreaTopSpeaker_png, EditorData::LeftPanAreaTopSpeaker_pngSize);

    const struct { ChannelConfigId config; int uppers, middles, lowers, tops, empty; } cases[] = {
        { surround714, 4, 7, 0, 0, 1 },    // its LFE has no picture
        { surround222, 8, 10, 3, 1, 2 },     // and its two LFEs
    };

    for (const auto& c : cases)
    {
        open (300, stereo, c.config);
        auto& group = *view->getSpeakerGroup();
        int counts[5] {};
        // Tracks the lowest and highest child index in each layer, to check that whole layers are
        // painted in order.
        int lastIndex[3] { -1, -1, -1 }, firstIndex[3] { 1000, 1000, 1000 };

        for (auto* speaker : group.speakers)
        {
            const auto& image = speaker->getImage();
            // Top images are grouped with the upper layer, lower images form their own layer, and
            // everything else falls in the middle layer, including speakers with no image.
            const auto layer = image == upper || image == top ? 0 : image == lower ? 2 : 1;
            // Slot 4 counts images that match none of the four pictures, such as an LFE's empty
            // one.
            ++counts[image == upper ? 0 : image == middle ? 1 : image == lower ? 2 : image == top ? 3 : 4];
            const auto index = group.getIndexOfChildComponent (speaker);
            lastIndex[layer] = std::max (lastIndex[layer], index);
            firstIndex[layer] = std::min (firstIndex[layer], index);
        }

        EXPECT_EQ (counts[0], c.uppers) << c.config;
        EXPECT_EQ (counts[1], c.middles) << c.config;
        EXPECT_EQ (counts[2], c.lowers) << c.config;
        EXPECT_EQ (counts[3], c.tops) << c.config;
        EXPECT_EQ (counts[4], c.empty) << c.config;
        // A higher child index is painted later, so every middle index below every upper index
        // puts the uppers in front.
        EXPECT_LT (lastIndex[1], firstIndex[0]) << c.config << ": middle behind upper";

        // 7.1.4 has no lower speakers, so its lower layer has no indices to compare.
        if (c.lowers > 0)
        {
            EXPECT_LT (lastIndex[2], firstIndex[1]) << c.config << ": lower behind middle";
        }
    }
}

TEST_F (PanAreaTest, speakersLieBehindTheSourcesAndAnAmbisonicOutputShowsNone)
{
    open (300, stereo, monoOut);
    // The speaker group is child 0, so it is painted behind the sources. It also takes no clicks,
    // so presses reach the sources above it.
    EXPECT_EQ (view->getIndexOfChildComponent (view->getSpeakerGroup()), 0);
    bool takesClicks = true, childrenTakeClicks = true;
    view->getSpeakerGroup()->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks || childrenTakeClicks);

    // Setting an ambisonic output removes the speaker group right away, with no settle, and leaves
    // only the source group.
    manager.setChannelConfig (true, thirdOrderAmbisonic);
    EXPECT_EQ (view->getSpeakerGroup(), nullptr);
    EXPECT_EQ (view->getNumChildComponents(), 1);
}

TEST_F (PanAreaTest, anAmbisonicInputShowsThePictureTurnedByTheYawInsteadOfTheSources)
{
    open (300, firstOrderAmbisonic, stereo);
    EXPECT_EQ (view->getSourceGroup(), nullptr);
    auto* visualizer = view->getAmbisonicVisualizer();
    ASSERT_NE (visualizer, nullptr);
    EXPECT_EQ (visualizer->getBounds(), view->getLocalBounds());
    // 65 % of 300 is 195, and centring it gives (300 − 195) / 2 = 52.5, placed at 53.
    EXPECT_EQ (visualizer->image.getBounds(), juce::Rectangle<int> (53, 53, 195, 195));   // 65 %
    EXPECT_TRUE (visualizer->image.getImage() == resource (EditorData::LeftPanAreaAmbisonicImage_png,
                                                           EditorData::LeftPanAreaAmbisonicImage_pngSize));

    manager.setValue (Panner3D_YAW(), 1.0f);
    view->followScene();
    // A yaw of 1 rad turns the picture by +1 rad, which is clockwise because screen y points down.
    EXPECT_NEAR (turnOf (visualizer->image.getTransform()), 1.0f, 1.0e-5f);   // clockwise on screen

    // Back to speakers: the picture goes, the sources come.
    manager.setChannelConfig (false, stereo);
    EXPECT_EQ (view->getAmbisonicVisualizer(), nullptr);
    ASSERT_NE (view->getSourceGroup(), nullptr);
    EXPECT_EQ (sources().sources.size(), 2);
}

//==============================================================================
TEST_F (PanAreaTest, aHandleDragMovesTheGroupOneToOneWithTheView)
{
    // Pressing the centre hits the handle, and the drag is split into two steps before the
    // release.
    open (300, stereo, stereo);
    const juce::Point<int> centre { 150, 150 };

    mouse().press (centre);
    mouse().drag (centre + juce::Point<int> (25, -10));
    mouse().drag (centre + juce::Point<int> (50, -25));
    EXPECT_EQ (host.openGestures (Panner3D_X()), 1);
    EXPECT_EQ (host.openGestures (Panner3D_Y()), 1);
    mouse().release (centre + juce::Point<int> (50, -25));

    // 50 px right is 50/300 of the view: 0.5 + 0.1667 = 0.6667. 25 px up raises the normalised Y
    // to 0.5 + 25/300 = 0.5833.
    EXPECT_NEAR (manager.getNormalisedValue (Panner3D_X()), 0.6667f, 1.0e-4f);
    EXPECT_NEAR (manager.getNormalisedValue (Panner3D_Y()), 0.5833f, 1.0e-4f);
    EXPECT_TRUE (host.allGesturesEnded());
    EXPECT_EQ (host.writesOutsideGestures (Panner3D_X()), 0);
    // A drag in the plane never writes the height.
    EXPECT_EQ (host.writes (Panner3D_Z()), 0);
}

TEST_F (PanAreaTest, aDragAcrossTheWholeViewCrossesTheWholeSceneAndStopsAtItsEdges)
{
    open (300, stereo, stereo);
    // 300 px is one full width, six units. Starting from 0, the same drag would reach 6, so it is
    // held at the edge, 3.
    const struct { float startX; int dx; float expectedX; } cases[] = {
        { -3.0f, 300, 3.0f },     // a full width: +1 normalised, six units
        { 0.0f, 300, 3.0f },      // held at the edge
        { 0.0f, -400, -3.0f },
    };

    for (const auto& c : cases)
    {
        manager.setValue (Panner3D_X(), c.startX);
        settle();
        view->followScene();
        // Pressed where the handle now shows, after followScene has moved it.
        const auto handle = sources().handle.getBounds().getCentre();

        mouse().press (handle);
        mouse().drag (handle + juce::Point<int> (c.dx, 0));
        mouse().release (handle + juce::Point<int> (c.dx, 0));
        EXPECT_NEAR (manager.getValue (Panner3D_X()), c.expectedX, 1.0e-4f) << c.startX << " by " << c.dx;
    }
}

TEST_F (PanAreaTest, aDragOnASourceIconMovesTheGroupToo)
{
    open (300, stereo, stereo);
    // The press lands on the L icon, not the handle, and the whole group moves. 30 px down is
    // 30·6/300 = 0.6 units, and Y grows upward, so the result is −0.6.
    mouse().press ({ 125, 107 });                       // the L icon
    mouse().drag ({ 125, 137 });
    mouse().release ({ 125, 137 });
    EXPECT_NEAR (manager.getValue (Panner3D_Y()), -0.6f, 1.0e-4f);   // 30 px down of 300: a tenth of six units
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (PanAreaTest, aCtrlPressResetsThePositionInItsOwnGestureAndTheRestOfThatDragDoesNothing)
{
    open (300, stereo, stereo);
    manager.setValue (Panner3D_X(), 1.0f);
    manager.setValue (Panner3D_Y(), -2.0f);
    settle();
    view->followScene();
    const auto handle = sources().handle.getBounds().getCentre();
    const auto looseWrites = host.writesOutsideGestures (Panner3D_X());

    mouse().press (handle, ctrl);
    EXPECT_FLOAT_EQ (manager.getValue (Panner3D_X()), 0.0f);
    EXPECT_FLOAT_EQ (manager.getValue (Panner3D_Y()), 0.0f);
    EXPECT_EQ (host.writesOutsideGestures (Panner3D_X()), looseWrites);
    // The reset's gesture is begun and ended before the drag's gesture opens, giving two begins.
    // The rest of the ctrl drag then writes nothing.
    EXPECT_EQ (host.begins (Panner3D_X()), 2);          // the reset's, then the drag's

    mouse().drag (handle + juce::Point<int> (60, 60), ctrl);
    mouse().release (handle + juce::Point<int> (60, 60), ctrl);
    EXPECT_FLOAT_EQ (manager.getValue (Panner3D_X()), 0.0f);
    EXPECT_FLOAT_EQ (manager.getValue (Panner3D_Y()), 0.0f);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (PanAreaTest, aYawDragTurnsByTheAngleSweptAboutTheCentre)
{
    open (300, firstOrderAmbisonic, stereo);
    // Angles are measured about the centre (150, 150). Case two: 3 + π/2 ≈ 4.5708, and subtracting
    // 2π wraps it to −1.7124. The x of 299 keeps the point inside the 300 px view.
    const struct { float startYaw; juce::Point<int> from, to; float expectedYaw; } cases[] = {
        { 0.0f, { 150, 0 }, { 299, 150 }, pi / 2.0f },     // top centre to right middle: clockwise
        { 3.0f, { 150, 0 }, { 299, 150 }, -1.7124f },      // 3 + pi / 2, wrapped
        { 0.0f, { 299, 150 }, { 150, 0 }, -pi / 2.0f },
        { 0.5f, { 150, 150 }, { 299, 150 }, 0.5f },        // from the very centre: no direction, no turn
        { 0.5f, { 150, 0 }, { 150, 150 }, 0.5f },          // to the very centre
    };

    for (const auto& c : cases)
    {
        manager.setValue (Panner3D_YAW(), c.startYaw);
        const auto looseWrites = host.writesOutsideGestures (Panner3D_YAW());
        mouse().press (c.from);
        mouse().drag (c.to);
        mouse().release (c.to);
        const auto yaw = manager.getValue (Panner3D_YAW());
        // A press or drag at the exact centre has no direction, and it must leave the yaw
        // unchanged and finite.
        EXPECT_TRUE (std::isfinite (yaw));
        EXPECT_NEAR (yaw, c.expectedYaw, 1.0e-4f) << c.startYaw << " from " << c.from.toString() << " to " << c.to.toString();
        EXPECT_EQ (host.writesOutsideGestures (Panner3D_YAW()), looseWrites);
    }

    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (PanAreaTest, aCtrlPressOnThePictureResetsTheYawAndTheDragGoesOnTurningIt)
{
    open (300, firstOrderAmbisonic, stereo);
    manager.setValue (Panner3D_YAW(), 2.0f);
    const auto looseWrites = host.writesOutsideGestures (Panner3D_YAW());

    // Unlike the handle case, the drag goes on after the ctrl reset. It turns the yaw from 0 by
    // the +π/2 swept, not from 2.
    mouse().press ({ 150, 0 }, ctrl);
    EXPECT_FLOAT_EQ (manager.getValue (Panner3D_YAW()), 0.0f);
    mouse().drag ({ 299, 150 }, ctrl);
    mouse().release ({ 299, 150 }, ctrl);

    EXPECT_NEAR (manager.getValue (Panner3D_YAW()), pi / 2.0f, 1.0e-4f);
    EXPECT_EQ (host.writesOutsideGestures (Panner3D_YAW()), looseWrites);
    EXPECT_TRUE (host.allGesturesEnded());
}

TEST_F (PanAreaTest, aConfigurationChangeDuringADragEndsTheDragsGestures)
{
    // The cases are a handle drag under a speaker input, and a yaw drag whose ambisonic input
    // changes to another ambisonic configuration or to stereo.
    const struct { ChannelConfigId before, after; juce::Point<int> press; const juce::String* draggedId; } cases[] = {
        { stereo, surround714, { 150, 150 }, &Panner3D_X() },                    // the handle
        { firstOrderAmbisonic, thirdOrderAmbisonic, { 150, 0 }, &Panner3D_YAW() },
        { firstOrderAmbisonic, stereo, { 150, 0 }, &Panner3D_YAW() },
    };

    for (const auto& c : cases)
    {
        open (300, c.before, stereo);
        mouse().press (c.press);
        mouse().drag ({ 299, 150 });
        ASSERT_EQ (host.openGestures (*c.draggedId), 1) << c.before;

        // The change arrives on the message thread during the drag, and the drag's gesture must
        // end right away, before any release.
        manager.setChannelConfig (false, c.after);
        EXPECT_TRUE (host.allGesturesEnded()) << c.before << " to " << c.after;

        // The icon under the mouse has gone with its release: nothing more is written.
        const auto value = manager.getValue (*c.draggedId);
        mouse().drag ({ 200, 250 });
        mouse().release ({ 200, 250 });
        // The later drag and release must leave the value as the configuration change left it.
        EXPECT_EQ (manager.getValue (*c.draggedId), value);
        EXPECT_TRUE (host.allGesturesEnded());
    }
}

namespace
{
    /** Nothing else listens on the automation's thread but the scene managers and the view. */
    struct PanAreaAutomationTest : klvtest::ProcessorFixture
    {
        PanAreaAutomationTest()
        {
            view.setBounds (0, 0, 300, 300);
        }

        // Built with no desktop input, since these tests drive it only through parameter
        // automation.
        LeftPanAreaView view { manager };
    };
}

TEST_F (PanAreaAutomationTest, aConfigurationChangeFromAnotherThreadRebuildsLaterOnTheMessageThreadWithoutHeapCalls)
{
    // Sets both channel configurations from a host thread and returns the heap calls counted
    // there, which must be an empty count.
    const auto heapCalls = klvtest::automateOnHostThread (
        { { manager.getParameter (InputChannelConfig()), (float) getConfigChoiceIndex (firstOrderAmbisonic, false) },
          { manager.getParameter (OutputChannelConfig()), (float) getConfigChoiceIndex (stereo, true) } });
    EXPECT_EQ (heapCalls, klvtest::AllocationCount {});
    // Right after the automation, the view still has its source group, so the rebuild has not run
    // on the host's thread.
    EXPECT_NE (view.getSourceGroup(), nullptr) << "nothing changed on the host's thread";
    // Pumps messages until the ambisonic picture appears, and then until the speaker group shows
    // two speakers for the stereo output.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return view.getAmbisonicVisualizer() != nullptr; }));
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return view.getSpeakerGroup()->speakers.size() == 2; }));
}
