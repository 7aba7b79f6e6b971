/*
 * Tests RightPanAreaView against a fixture processor, sending mouse events straight to its scene
 * component and reading the shared scene state back. The view's timer, its constructor and its
 * return to the screen copy the manager's channel configurations, positions, rotation and
 * background into the GLComponent's shared state. A press waits for a pick, which the tests store
 * with resolvePick as the render thread would. Drags then move X and Z or, with an ambisonic
 * input, turn yaw and pitch. GestureLog records the begin and end gestures the host sees, and
 * LockProbe checks from another thread that parameter listeners and the onMeasure script callback
 * run while no scene lock is held.
 */
#include "EditorData.h"
#include "core/ChannelConfigs.h"
#include "core/ConfigStateIds.h"
#include "support/ProcessorFixture.h"
#include "core/PositionMath.h"
#include "editor/scene/RightPanAreaView.h"
#include "editor/scene/ScenePicking.h"
#include "editor/scene/SceneProjection.h"
#include "support/editor/WaitUntil.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
using namespace tessaline;
using namespace klvtest;
using Ids = juce::StringArray;

// Channel configuration ids the tests switch between; the bool passed with them to
// setChannelConfig is false for the input and true for the output, as the checks in sceneAfterTick
// show.
constexpr ChannelConfigId stereoInput = 3, firstOrderAmbisonic = 43, binauralOutput = 4, quadOutput = 8;

/** The gestures the host sees, in order, as "+id" for a begin and "-id" for an end. */
struct GestureLog : public juce::AudioProcessorListener
{
    // Appended in arrival order, so tests compare whole sequences, including that X begins before
    // Z.
    juce::StringArray events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index) override  { events.add ("+" + idOf (p, index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index) override    { events.add ("-" + idOf (p, index)); }

    static juce::String idOf (juce::AudioProcessor* p, int index)
    {
        // Looks the parameter up by the index the callback gives, yielding names such as
        // Panner3D_X that the tests compare against.
        return dynamic_cast<juce::AudioProcessorParameterWithID*> (p->getParameters()[index])->paramID;
    }
};

/** Asks for the scene lock from another thread, which has to wait only while this thread
    holds it. The askers are kept until the probe goes, when no lock is held any more. */
class LockProbe
{
public:
    explicit LockProbe (GLComponent& sceneToProbe) : scene (sceneToProbe) {}

    // The asker reads the shared state, which takes the scene lock; if the calling thread holds
    // it, the read cannot finish and the five-second wait times out, which counts as a locked
    // check.
    void check()
    {
        auto asker = std::async (std::launch::async, [this] { return scene.getSharedState().width; });
        ++checks;
        lockedChecks += asker.wait_for (std::chrono::seconds (5)) == std::future_status::timeout ? 1 : 0;
        // The future from std::async blocks in its destructor until the task ends, so it is kept
        // here rather than dropped; otherwise a held lock would stall check itself instead of
        // being counted.
        askers.push_back (std::move (asker));
    }

    // checks counts calls to check; lockedChecks counts those whose read did not finish within
    // five seconds.
    int checks = 0, lockedChecks = 0;

private:
    GLComponent& scene;
    std::vector<std::future<float>> askers;
};

class RightPanAreaViewTest : public ProcessorFixture
{
protected:
    // The listener goes on before the view exists so the first press's gestures are logged, and
    // the stereo input is set first so the view starts from it.
    void SetUp() override
    {
        processor.addListener (&gestures);
        manager.setChannelConfig (false, stereoInput);
        view = std::make_unique<RightPanAreaView> (manager, processor.configState, context, onScreen);
        // 400 by 400 is the size the drag tests pass to screenToPlane for their expected values.
        view->setBounds (0, 0, 400, 400);
    }

    // The view goes first because destroying it can end open gestures, and the log must still be
    // listening to catch them.
    void TearDown() override
    {
        view.reset();
        processor.removeListener (&gestures);
    }

    GLComponent& scene()  { return view->getGLComponent(); }

    // The scene is both the event and the originating component, and pressedAt becomes the
    // mouse-down position that drags are measured from.
    juce::MouseEvent event (juce::Point<float> at, juce::Point<float> pressedAt, juce::ModifierKeys mods = {})
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &scene(), &scene(), juce::Time::getCurrentTime(), pressedAt, juce::Time::getCurrentTime(), 1, false };
    }

    // The press point is kept so every drag reports it as the mouse-down position and the release
    // happens there.
    void press (juce::Point<float> at, juce::ModifierKeys mods = {})  { scene().mouseDown (event (at, at, mods)); pressPosition = at; }
    void dragTo (juce::Point<float> at)                               { scene().mouseDrag (event (at, pressPosition)); }
    void release()                                                    { scene().mouseUp (event (pressPosition, pressPosition)); }

    /** What the render thread would store for the waiting press. */
    void resolvePick (int index, float depth)
    {
        // Stores the result under the pick sequence the pending press is waiting on, read from the
        // shared state.
        scene().storePick (scene().getSharedState().pickSequence, { index, depth });
    }

    /** Waits for the view's timer to have copied the configurations into the scene. */
    GLSceneState sceneAfterTick (ChannelConfigId input, ChannelConfigId output)
    {
        // Polls until a timer tick has copied both configurations; the label names what was waited
        // for if it never happens.
        waitUntil ([&]
        {
            const auto s = scene().getSharedState();
            return s.inputConfig == input && s.outputConfig == output;
        }, "the view's timer");

        return scene().getSharedState();
    }

    void expectPosition (float x, float y, float z)
    {
        EXPECT_FLOAT_EQ (manager.getX(), x);
        EXPECT_FLOAT_EQ (manager.getY(), y);
        EXPECT_FLOAT_EQ (manager.getZ(), z);
    }

    juce::OpenGLContext context;
    OnScreenState onScreen;
    GestureLog gestures;
    std::unique_ptr<RightPanAreaView> view;
    juce::Point<float> pressPosition;
};

void expectSamePositions (const PositionList& actual, const PositionList& expected)
{
    // Stops this helper on a size mismatch so the loop never indexes past the shorter list.
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
        expectNear (actual[i], expected[i], 1.0e-9);
}

TEST_F (RightPanAreaViewTest, TimerCopiesSourcesAndSpeakersInViewSpace)
{
    manager.setChannelConfig (true, quadOutput);
    manager.setPosition ({ 1.0, 2.0, -0.5 });

    auto s = sceneAfterTick (stereoInput, quadOutput);
    // Matching configurations do not show the group position was copied too, so this waits for it
    // separately.
    waitUntil ([&] { s = scene().getSharedState(); return s.groupPosition.x == 1.0; }, "the group position");

    EXPECT_EQ (s.inputSpeakerKinds, (std::vector<SpeakerId> { 0, 1 }));
    expectSamePositions (s.speakerPositions, getSpeakerPositions (quadOutput));
    ASSERT_EQ (s.sourcePositions.size(), 2u);

    const auto expected = positions();
    for (size_t i = 0; i < 2; ++i)
        expectNear (s.sourcePositions[i], SceneProjection::toView (expected[i]), 1.0e-9);

    expectNear (s.groupPosition, SceneProjection::toView ({ 1.0, 2.0, -0.5 }));
    EXPECT_EQ (s.width, 400.0f);
    EXPECT_EQ (s.height, 400.0f);
}

TEST_F (RightPanAreaViewTest, AViewHoldsTheSceneFromItsStartNotFromItsTimersFirstTick)
{
    manager.setChannelConfig (true, quadOutput);
    manager.setPosition ({ 1.0, 2.0, -0.5 });
    // The new view is read at once with no wait, so its constructor must already fill the scene
    // from the manager.
    view = std::make_unique<RightPanAreaView> (manager, processor.configState, context, onScreen);

    const auto s = scene().getSharedState();
    EXPECT_EQ (s.inputConfig, stereoInput);
    EXPECT_EQ (s.outputConfig, quadOutput);
    EXPECT_EQ (s.sourcePositions.size(), 2u);
    expectNear (s.groupPosition, SceneProjection::toView ({ 1.0, 2.0, -0.5 }));
}

TEST_F (RightPanAreaViewTest, FollowsNoSceneOffTheScreenAndAtOnceWhenBack)
{
    manager.setChannelConfig (true, quadOutput);
    sceneAfterTick (stereoInput, quadOutput);

    onScreen.set (false);
    manager.setChannelConfig (true, binauralOutput);
    // Three hundred of message pumping gives the timer time to tick; the output must still be quad
    // while off screen.
    pumpMessages (300);
    EXPECT_EQ (scene().getSharedState().outputConfig, quadOutput) << "followed while nobody could see it";

    onScreen.set (true);
    // Read with no wait, so coming back on screen has to copy the state at once.
    EXPECT_EQ (scene().getSharedState().outputConfig, binauralOutput) << "waited for the next tick";
}

TEST_F (RightPanAreaViewTest, AmbisonicInputCopiesTheRotationAndBinauralOutputKeepsTheSpeakers)
{
    manager.setChannelConfig (true, quadOutput);
    sceneAfterTick (stereoInput, quadOutput);
    // A snapshot under stereo input, compared later to show the ambisonic switch leaves the
    // sources as they were.
    const auto sourcesBefore = scene().getSharedState().sourcePositions;

    manager.setValue (ParameterIds::Panner3D_YAW(), 0.5f);
    manager.setValue (ParameterIds::Panner3D_PITCH(), -0.25f);
    manager.setValue (ParameterIds::Panner3D_ROLL(), 1.0f);
    manager.setChannelConfig (false, firstOrderAmbisonic);
    manager.setChannelConfig (true, binauralOutput);
    const auto s = sceneAfterTick (firstOrderAmbisonic, binauralOutput);

    EXPECT_NEAR (s.rotation.yaw, 0.5f, 1.0e-4f);
    EXPECT_NEAR (s.rotation.pitch, -0.25f, 1.0e-4f);
    EXPECT_NEAR (s.rotation.roll, 1.0f, 1.0e-4f);
    expectSamePositions (s.sourcePositions, sourcesBefore);
    // With binaural output, the speakers stay those of the last speaker layout, quadOutput.
    expectSamePositions (s.speakerPositions, getSpeakerPositions (quadOutput));
}

TEST_F (RightPanAreaViewTest, DragOnTheHandleMovesXAndZOnly)
{
    manager.setPosition ({ 0.0, 1.5, 0.0 });
    const juce::Point<float> handle { 200.0f, 200.0f }, target { 260.0f, 150.0f };

    press (handle);
    dragTo (target);  // before the pick is resolved: nothing
    expectPosition (0.0f, 1.5f, 0.0f);

    // Handle picked at depth 0.5; screenToPlane with the same size, point, depth and scene gives
    // the normalised X and Z the drag must write.
    resolvePick (ScenePicking::handleIndex, 0.5f);
    dragTo (target);

    const auto s = scene().getSharedState();
    const auto expected = ScenePicking::screenToPlane (400.0f, 400.0f, target, 0.5f, ScenePicking::handleIndex, s.sourcePositions, s.groupPosition);
    EXPECT_NEAR (manager.getNormalisedValue (ParameterIds::Panner3D_X()), expected.x, 1.0e-5);
    EXPECT_NEAR (manager.getNormalisedValue (ParameterIds::Panner3D_Z()), expected.z, 1.0e-5);
    // Both above 0.3 shows the handle really moved toward the target, not just by rounding.
    EXPECT_GT (manager.getX(), 0.3f);
    EXPECT_GT (manager.getZ(), 0.3f);
    EXPECT_FLOAT_EQ (manager.getY(), 1.5f);

    release();
    // Only X and Z get gestures, begun at the first effective drag and ended at release in the
    // same order; Y has none.
    EXPECT_EQ (gestures.events, (Ids { "+Panner3D_X", "+Panner3D_Z", "-Panner3D_X", "-Panner3D_Z" }));
}

TEST_F (RightPanAreaViewTest, PressOnEmptySpaceMovesNothing)
{
    press ({ 10.0f, 10.0f });
    // Index -1 is an empty pick, so the position stays at the default origin and nothing is marked
    // picked.
    resolvePick (-1, 1.0f);
    dragTo ({ 300.0f, 300.0f });
    release();

    expectPosition (0.0f, 0.0f, 0.0f);
    EXPECT_EQ (scene().getSharedState().pickedIndex, -1);
}

TEST_F (RightPanAreaViewTest, DraggingASourceMovesTheGroupUnderIt)
{
    // Waits for the first tick so the two source positions exist before the press.
    sceneAfterTick (stereoInput, manager.getChannelConfig (true));
    const auto s = scene().getSharedState();
    ASSERT_EQ (s.sourcePositions.size(), 2u);

    press ({ 100.0f, 200.0f });
    resolvePick (1, 0.4f);
    dragTo ({ 120.0f, 180.0f });

    // Expected values use the picked source's index, so the group moves with that source under the
    // pointer.
    const auto expected = ScenePicking::screenToPlane (400.0f, 400.0f, { 120.0f, 180.0f }, 0.4f, 1, s.sourcePositions, s.groupPosition);
    EXPECT_NEAR (manager.getNormalisedValue (ParameterIds::Panner3D_X()), expected.x, 1.0e-5);
    EXPECT_NEAR (manager.getNormalisedValue (ParameterIds::Panner3D_Z()), expected.z, 1.0e-5);
    release();
}

TEST_F (RightPanAreaViewTest, AmbisonicDragTurnsYawAndPitchFromThePress)
{
    manager.setChannelConfig (false, firstOrderAmbisonic);

    struct Case { float startYaw, startPitch; juce::Point<float> offset; float yaw, pitch; };
    // 50 px right gives yaw -1, so one radian per 50 px with the sign reversed; 50 px down gives
    // pitch -1. Third case: -2.5 - 1 = -3.5, wrapped by adding 2π to 2.7831853. Fourth: yaw 1 +
    // 0.5 = 1.5, pitch -0.5 + 2 = 1.5.
    const Case cases[] {
        { 0.0f, 0.0f, { 50.0f, 0.0f }, -1.0f, 0.0f },
        { 0.0f, 0.0f, { 0.0f, 50.0f }, 0.0f, -1.0f },
        { -2.5f, 0.0f, { 50.0f, 0.0f }, 2.7831853f, 0.0f },    // wraps past -pi
        { 1.0f, -0.5f, { -25.0f, -100.0f }, 1.5f, 1.5f },
    };

    for (const auto& c : cases)
    {
        manager.setValue (ParameterIds::Panner3D_YAW(), c.startYaw);
        manager.setValue (ParameterIds::Panner3D_PITCH(), c.startPitch);

        // No pick is needed: every drag turns the scene from its angles at the press.
        press ({ 200.0f, 200.0f });
        // The half-way drag must not add to the full one: the final angles depend only on the
        // press angles and the last offset.
        dragTo (juce::Point<float> (200.0f, 200.0f) + c.offset * 0.5f);
        dragTo (juce::Point<float> (200.0f, 200.0f) + c.offset);
        release();

        EXPECT_NEAR (manager.getValue (ParameterIds::Panner3D_YAW()), c.yaw, 1.0e-4f) << c.offset.toString();
        EXPECT_NEAR (manager.getValue (ParameterIds::Panner3D_PITCH()), c.pitch, 1.0e-4f) << c.offset.toString();
    }

    // Each case logs +YAW, +PITCH, -YAW, -PITCH, so the first case fills indices 0 to 3.
    EXPECT_EQ (gestures.events[0], "+Panner3D_YAW");
    EXPECT_EQ (gestures.events[3], "-Panner3D_PITCH");
}

TEST_F (RightPanAreaViewTest, CtrlPressResetsAndTheRestOfThatDragDoesNothing)
{
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    manager.setPosition ({ 1.0, 2.0, -1.0 });

    press ({ 200.0f, 200.0f }, ctrl);
    resolvePick (ScenePicking::handleIndex, 0.5f);
    dragTo ({ 300.0f, 100.0f });
    release();
    // Ctrl resets X and Z to 0 and keeps Y at 2; the later pick and drag change nothing.
    expectPosition (0.0f, 2.0f, 0.0f);

    manager.setChannelConfig (false, firstOrderAmbisonic);
    for (const auto* id : { "Panner3D_YAW", "Panner3D_PITCH", "Panner3D_ROLL" })
        manager.setValue (id, 1.0f);

    press ({ 200.0f, 200.0f }, ctrl);
    dragTo ({ 300.0f, 100.0f });
    release();

    // The ctrl press zeroes roll too, though drags never turn it.
    for (const auto* id : { "Panner3D_YAW", "Panner3D_PITCH", "Panner3D_ROLL" })
        EXPECT_EQ (manager.getValue (id), 0.0f) << id;
}

TEST_F (RightPanAreaViewTest, ReleaseEndsTheGesturesThePressBegan)
{
    press ({ 200.0f, 200.0f });
    // The configuration changes after the press, yet the gestures are still the X and Z ones it
    // began, and yaw stays 0.
    manager.setChannelConfig (false, firstOrderAmbisonic);
    dragTo ({ 250.0f, 200.0f });
    release();

    EXPECT_EQ (gestures.events, (Ids { "+Panner3D_X", "+Panner3D_Z", "-Panner3D_X", "-Panner3D_Z" }));
    EXPECT_EQ (manager.getValue (ParameterIds::Panner3D_YAW()), 0.0f);
}

TEST_F (RightPanAreaViewTest, AViewDestroyedBeforeTheReleaseEndsTheGesturesThePressBegan)
{
    for (const auto input : { stereoInput, firstOrderAmbisonic })
    {
        manager.setChannelConfig (false, input);
        view = std::make_unique<RightPanAreaView> (manager, processor.configState, context, onScreen);
        view->setBounds (0, 0, 400, 400);
        gestures.events.clear();

        press ({ 200.0f, 200.0f });
        dragTo ({ 250.0f, 200.0f });
        view.reset();

        const auto expected = input == stereoInput ? Ids { "+Panner3D_X", "+Panner3D_Z", "-Panner3D_X", "-Panner3D_Z" }
                                                   : Ids { "+Panner3D_YAW", "+Panner3D_PITCH", "-Panner3D_YAW", "-Panner3D_PITCH" };
        // Destroying the view mid-drag ends whichever pair the press began: X and Z for stereo,
        // yaw and pitch for ambisonic.
        EXPECT_EQ (gestures.events, expected);
    }
}

TEST_F (RightPanAreaViewTest, NoParameterWriteOrScriptCallbackRunsUnderTheSceneLock)
{
    struct ParameterProbe : public juce::AudioProcessorValueTreeState::Listener
    {
        LockProbe& lock;
        explicit ParameterProbe (LockProbe& l) : lock (l) {}
        void parameterChanged (const juce::String&, float) override  { lock.check(); }
    };

    LockProbe writes { scene() }, measures { scene() };
    ParameterProbe parameterProbe { writes };

    manager.addParameterListener (ParameterIds::Panner3D_X(), &parameterProbe);
    press ({ 200.0f, 200.0f }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));  // a reset writes X
    release();
    press ({ 200.0f, 200.0f });
    resolvePick (ScenePicking::handleIndex, 0.5f);
    dragTo ({ 300.0f, 120.0f });
    release();
    manager.removeParameterListener (ParameterIds::Panner3D_X(), &parameterProbe);

    // At least the reset and the drag each write X.
    EXPECT_GE (writes.checks, 2);
    EXPECT_EQ (writes.lockedChecks, 0);

    // The script callback is stored as a native function; the resize below must call it exactly
    // once, outside the lock, and still update the scene width.
    view->setProperty ("onMeasure", juce::var (juce::var::NativeFunction ([&] (const juce::var::NativeFunctionArgs&)
    {
        measures.check();
        return juce::var();
    })));
    view->setBounds (0, 0, 300, 300);

    EXPECT_EQ (measures.checks, 1);
    EXPECT_EQ (measures.lockedChecks, 0);
    EXPECT_EQ (scene().getSharedState().width, 300.0f);
}

TEST_F (RightPanAreaViewTest, BackgroundFollowsTheAppearance)
{
    const auto backgroundIs = [&] (bool dark)
    {
        const auto expected = juce::ImageCache::getFromMemory (dark ? EditorData::RightPanArea_dark_png : EditorData::RightPanArea_light_png,
                                                               dark ? EditorData::RightPanArea_dark_pngSize : EditorData::RightPanArea_light_pngSize);
        // Compares against the image cached from the embedded data for that appearance.
        return scene().getSharedState().background == expected;
    };

    EXPECT_TRUE (backgroundIs (false));
    processor.configState.setProperty (ConfigStateIds::isDark(), true, nullptr);
    EXPECT_TRUE (backgroundIs (true));

    // A restored state replaces the whole tree.
    juce::ValueTree restored ("ConfigState");
    restored.setProperty (ConfigStateIds::isDark(), false, nullptr);
    // Assigning a whole new tree must still be followed, so the view cannot rely only on property
    // changes of the old tree.
    processor.configState = restored;
    EXPECT_TRUE (backgroundIs (false));
}

} // namespace
