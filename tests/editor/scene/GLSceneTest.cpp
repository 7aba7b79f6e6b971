#include "support/editor/SceneWindow.h"
#include "editor/scene/ModelTexts.h"
#include "editor/scene/ScenePicking.h"
#include "editor/scene/SceneShader.h"
#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

namespace
{
using namespace tessaline;
using namespace klvtest;

constexpr ChannelConfigId stereoInput = ChannelConfigIds::stereo, fiveOneInput = 11, monoOutput = ChannelConfigIds::monoOutput,
                          binauralOutput = ChannelConfigIds::binaural, firstOrderAmbisonic = 43;

/** Every test draws on the screen of a private X server, made before the framework first
    connects to a display and kept until the process ends, after the framework let go of it. */
struct PrivateScreen : public ::testing::Environment
{
    void SetUp() override
    {
        static const auto display = []
        {
            auto d = std::make_unique<PrivateDisplay>();
            d->makeCurrent();
            return d;
        }();

        ASSERT_FALSE (display->getName().isEmpty()) << "no private X server (is Xvfb installed?)";
    }
};

const auto* const privateScreen = ::testing::AddGlobalTestEnvironment (new PrivateScreen);

/** Runs work on the render thread of an attached context and waits for it. */
void onRenderThread (juce::OpenGLContext& context, std::function<void (juce::OpenGLContext&)> work)
{
    std::atomic<bool> done { false };
    context.executeOnGLThread ([&] (juce::OpenGLContext& c) { work (c); done = true; }, false);
    waitUntil ([&] { return done.load(); }, "the render thread");
}

void showSources (GLComponent& scene, std::vector<juce::Vector3D<double>> sources, juce::Vector3D<double> group)
{
    scene.updateSharedState ([&] (GLSceneState& s)
    {
        s.inputConfig = stereoInput;
        s.inputSpeakerKinds = { 0, 1 };
        s.sourcePositions = std::move (sources);
        s.groupPosition = group;
        s.outputConfig = monoOutput;
        s.speakerPositions = { { 0.0, 1.0, 0.0 } };
    });
}

TEST (GLScene, ShadersCompileAsTheyStandAndAsTheFrameworkRewritesThem)
{
    SceneWindow window (200);
    const auto vertex = ModelTexts::getVertexShader(), fragment = ModelTexts::getFragmentShader();

    onRenderThread (window.context, [&] (juce::OpenGLContext& context)
    {
        const auto rewrittenVertex = juce::OpenGLHelpers::translateVertexShaderToV3 (vertex);
        const auto rewrittenFragment = juce::OpenGLHelpers::translateFragmentShaderToV3 (fragment);

        EXPECT_NE (SceneShader::create (context, vertex, fragment), nullptr);
        EXPECT_NE (SceneShader::create (context, rewrittenVertex, rewrittenFragment), nullptr);

        // This machine's context is new enough for the framework to rewrite them.
        EXPECT_NE (rewrittenVertex, vertex);
        EXPECT_NE (rewrittenFragment, fragment);
    });
}

TEST (GLScene, PicksFindTheNearestSourceTheHandleOrNothing)
{
    SceneWindow window (400);

    // Before the view's first tick there is only the handle, at the origin.
    EXPECT_EQ (window.pressAt (window.positionOf ({})).pickedIndex, ScenePicking::handleIndex);
    window.release ({});

    // Both sources lie on the line of sight through the middle; the far one is drawn last.
    const juce::Vector3D<double> near { 0.0, 0.0, -1.0 }, far { 0.0, 0.0, -3.0 }, group { 1.8, -1.5, -2.1 };
    showSources (*window.scene, { near, far }, group);

    const auto middle = window.positionOf (near);
    auto state = window.pressAt (middle);
    EXPECT_EQ (state.pickedIndex, 0);
    EXPECT_TRUE (state.dragActive);
    EXPECT_NEAR (state.pickDepth, SceneProjection::getWindowDepth (near), 1.0e-3);
    window.release (middle);
    EXPECT_EQ (window.scene->getSharedState().pickedIndex, -1);

    state = window.pressAt (window.positionOf (group));
    EXPECT_EQ (state.pickedIndex, ScenePicking::handleIndex);
    EXPECT_NEAR (state.pickDepth, SceneProjection::getWindowDepth (group), 1.0e-3);
    window.release ({});

    for (const auto corner : { juce::Point<float> (2, 2), juce::Point<float> (398, 398), juce::Point<float> (0, 0) })
    {
        state = window.pressAt (corner);
        EXPECT_EQ (state.pickedIndex, -1) << corner.toString();
        EXPECT_FALSE (state.dragActive);
        window.release (corner);
    }
}

TEST (GLScene, PressOnATransparentCornerKeepsTheSpritesDepth)
{
    SceneWindow window (400);
    const juce::Vector3D<double> group { 0.0, 0.0, -2.1 };
    showSources (*window.scene, {}, group);

    // Inside the handle's square but outside its disc: nothing is drawn there on screen.
    const auto state = window.pressAt (window.positionOf (group) + juce::Point<float> (16.0f, 16.0f));
    EXPECT_EQ (state.pickedIndex, ScenePicking::handleIndex);
    EXPECT_NEAR (state.pickDepth, SceneProjection::getWindowDepth (group), 1.0e-3);
}

TEST (GLScene, PickBufferFollowsAResize)
{
    SceneWindow window (300);
    const juce::Vector3D<double> group { 2.4, 2.4, -2.1 };
    showSources (*window.scene, {}, group);
    EXPECT_EQ (window.pressAt (window.positionOf (group)).pickedIndex, ScenePicking::handleIndex);
    window.release ({});

    window.setSize (500, 500);
    const auto moved = window.positionOf (group);
    ASSERT_GT (moved.x, 300.0f);
    EXPECT_EQ (window.pressAt (moved).pickedIndex, ScenePicking::handleIndex);
}

TEST (GLScene, ALatePickDoesNotOutliveItsPress)
{
    SceneWindow window (400);
    const juce::Vector3D<double> group { 0.0, 0.0, -2.1 };
    showSources (*window.scene, {}, group);

    // An answer for an earlier press, or one arriving after the release, is dropped.
    window.scene->mouseDown (window.mouseEventAt (window.positionOf (group), window.positionOf (group)));
    const auto sequence = window.scene->getSharedState().pickSequence;
    window.release ({});
    window.scene->storePick (sequence, { ScenePicking::handleIndex, 0.5f });
    EXPECT_EQ (window.scene->getSharedState().pickedIndex, -1);

    window.scene->mouseDown (window.mouseEventAt ({ 2, 2 }, { 2, 2 }));
    window.scene->storePick (sequence, { ScenePicking::handleIndex, 0.5f });
    EXPECT_EQ (window.scene->getSharedState().pickedIndex, -1);
    window.scene->storePick (sequence + 1, { 0, 0.5f });
    EXPECT_EQ (window.scene->getSharedState().pickedIndex, 0);
}

TEST (GLScene, SpritesShowTheirAtlasCellsAndPickColoursStayOffScreen)
{
    SceneWindow window (400);
    const juce::Vector3D<double> group { 0.0, -1.0, -2.1 }, source { -1.5, 1.0, -2.1 };
    showSources (*window.scene, { source }, group);

    const auto handleAt = window.positionOf (group).toInt();
    const auto sourceCorner = (window.positionOf (source) + juce::Point<float> (16.0f, -16.0f)).toInt();
    juce::Image shot;

    waitUntil ([&]
    {
        shot = window.capture();
        return shot.isValid() && shot.getPixelAt (handleAt.x, handleAt.y) == handleColour;
    }, "the handle on screen");

    saveArtefact (shot, "gl-scene-sprites.png");

    // A pick pass leaves its colours only in its own buffer, even while picks resolve.
    window.pressAt (window.positionOf (source));
    shot = window.capture();
    const auto corner = shot.getPixelAt (sourceCorner.x, sourceCorner.y);
    EXPECT_LT (corner.getRed(), 20) << corner.toDisplayString (true);
    EXPECT_EQ (shot.getPixelAt (handleAt.x, handleAt.y), handleColour);
}

TEST (GLScene, TheFrameworkPaintsTheComponentsOverTheScene)
{
    SceneWindow window (300);
    const juce::Vector3D<double> group { 0.0, 0.0, -2.1 };
    showSources (*window.scene, {}, group);
    window.waitForColourAt (group, handleColour);

    // Drawn after the frame, where the handle is nearer than the painting's own depth: it
    // shows only if the frame leaves no depth test behind.
    const auto middle = window.positionOf (group);
    window.overlay = [middle] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::red);
        g.fillRect (juce::Rectangle<float> (0.0f, middle.y - 2.0f, 300.0f, 4.0f));
    };
    window.repaint();

    window.waitForColourAt (group, juce::Colours::red);
}

TEST (GLScene, BackgroundFillsTheViewUprightAndChangesWithTheStateWithOrWithoutAShader)
{
    const auto picture = [] (juce::Colour ground, juce::Colour topLeft)
    {
        juce::Image image (juce::Image::ARGB, 512, 512, true);
        juce::Graphics g (image);
        g.fillAll (ground);
        g.setColour (topLeft);
        g.fillRect (0, 0, 256, 128);
        return image;
    };

    // A driver may refuse the shader: the room is still drawn, and nothing else is.
    const struct { const char* name; ShaderTexts texts; bool builds; } shaders[] {
        { "the view's own shader", ShaderTexts::embedded(), true },
        { "a fragment shader that does not compile", { ModelTexts::getVertexShader(), "void main() { gl_FragColor = nothing; }" }, false },
    };

    for (const auto& shader : shaders)
    {
        SCOPED_TRACE (shader.name);
        SceneWindow window (300, testSourceAtlas(), testSpeakerAtlas(), shader.texts);
        const juce::Vector3D<double> group { 0.0, 0.0, -2.1 };
        showSources (*window.scene, {}, group);
        const auto handle = window.positionOf (group).toInt();

        for (const auto& [ground, corner] : { std::pair { juce::Colours::orange, juce::Colours::blue },
                                              std::pair { juce::Colours::white, juce::Colours::red } })
        {
            window.scene->updateSharedState ([&] (GLSceneState& s) { s.background = picture (ground, corner); });
            juce::Image shot;

            ASSERT_TRUE (waitUntil ([&]
            {
                shot = window.capture();
                return shot.getPixelAt (2, 2) == corner && shot.getPixelAt (146, 35) == corner
                    && shot.getPixelAt (155, 2) == ground && shot.getPixelAt (2, 80) == ground && shot.getPixelAt (297, 297) == ground;
            }, "the picture over the whole view, its top left at the top left"));

            EXPECT_EQ (shot.getPixelAt (handle.x, handle.y) == handleColour, shader.builds) << "the handle drawn with the shader only";
        }

        saveArtefact (window.capture(), juce::String ("gl-scene-background-") + (shader.builds ? "shader" : "no-shader") + ".png");
    }
}

TEST (GLScene, SourcesGlowButTheLfeIsOnlyInThePickPass)
{
    SceneWindow window (400);
    const juce::Vector3D<double> left { -1.5, 1.0, -2.1 }, lfe { 1.5, 1.0, -2.1 };
    window.scene->updateSharedState ([&] (GLSceneState& s)
    {
        s.inputConfig = fiveOneInput;
        s.inputSpeakerKinds = { 0, 1, 2, 54, 4, 5 };
        s.sourcePositions = { left, { 0, 2.5, -1 }, { 0, 2.5, -1 }, lfe, { 0, 2.5, -1 }, { 0, 2.5, -1 } };
        s.groupPosition = { 0.0, -2.0, -2.1 };
    });

    // The glow ring adds its colour twice over the disc.
    const auto glowing = juce::Colour (sourceColour.getRed(), (juce::uint8) (sourceColour.getGreen() + 2 * glowColour.getGreen()), sourceColour.getBlue());
    const auto shot = window.waitForColourAt (left, glowing);
    const auto lfePixel = window.positionOf (lfe).toInt();
    EXPECT_EQ (shot.getPixelAt (lfePixel.x, lfePixel.y), juce::Colours::black);

    EXPECT_EQ (window.pressAt (window.positionOf (lfe)).pickedIndex, 3);
}

TEST (GLScene, SpeakersFollowTheOutput)
{
    SceneWindow window (400);
    const juce::Vector3D<double> front { 0.0, 1.0, 0.0 };
    const auto frontSpeaker = SceneProjection::speakerToView (front);
    showSources (*window.scene, {}, { 0.0, -2.5, -2.1 });

    window.waitForColourAt (frontSpeaker, speakerColour);

    // Positions kept from a wider output: only as many speakers as the output has (one more
    // would read past the output's cells, which the sanitizer run sees).
    const juce::Vector3D<double> left { -1.0, 0.0, 0.0 };
    window.scene->updateSharedState ([&] (GLSceneState& s) { s.speakerPositions = { left, front }; });
    window.waitForColourAt (SceneProjection::speakerToView (left), speakerColour);
    const auto frontPixel = window.positionOf (frontSpeaker).toInt();
    waitUntil ([&] { return window.capture().getPixelAt (frontPixel.x, frontPixel.y) == juce::Colours::black; },
               "no speaker beyond the output's one");
    window.scene->updateSharedState ([&] (GLSceneState& s) { s.speakerPositions = { front }; });
    window.waitForColourAt (frontSpeaker, speakerColour);

    // Ambisonic output draws no speakers; the speakers it kept come back with a speaker output.
    window.scene->updateSharedState ([] (GLSceneState& s) { s.outputConfig = firstOrderAmbisonic; });
    const auto pixel = window.positionOf (frontSpeaker).toInt();
    waitUntil ([&] { return window.capture().getPixelAt (pixel.x, pixel.y) == juce::Colours::black; }, "the speaker to go");

    // Binaural output: one headphone in the middle of the scene.
    window.scene->updateSharedState ([] (GLSceneState& s) { s.outputConfig = binauralOutput; });
    const auto shot = window.waitForColourAt ({ 0.0, 0.25, -0.5 * SceneProjection::depthScale }, headphoneColour);
    saveArtefact (shot, "gl-scene-binaural.png");
}

/** The middle of the pixels the ambisonic marker and its sphere cover, after the screen
    shows the scene turned by the rotation, which moves it from where it was shown before. */
juce::Point<float> markerCentre (SceneWindow& window, RotationAngles rotation, const juce::String& artefact,
                                 juce::Point<float> shownBefore = { -1.0f, -1.0f })
{
    window.scene->updateSharedState ([&] (GLSceneState& s)
    {
        s.inputConfig = firstOrderAmbisonic;
        s.outputConfig = firstOrderAmbisonic;
        s.rotation = rotation;
    });

    // The marker's colour at 0.8 over the black ground.
    const auto isMarker = [] (juce::Colour c) { return std::abs (c.getGreen() - 155) < 12 && std::abs (c.getRed() - 104) < 12; };
    juce::Point<float> centre;
    juce::Image shot;

    // Frames keep coming until two captures in a row agree on a new place: captures hold the
    // message loop, so two of them can show the same frame from before the rotation.
    juce::Point<float> previous { -1.0f, -1.0f };
    waitUntil ([&]
    {
        shot = window.capture();
        juce::Point<double> sum;
        int count = 0;

        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                if (isMarker (shot.getPixelAt (x, y)))
                {
                    sum += { (double) x, (double) y };
                    ++count;
                }

        const auto found = count > 500 ? (sum / (double) count).toFloat() : juce::Point<float> (-2.0f, -2.0f);
        const auto settled = found == previous && count > 500 && found != shownBefore;
        previous = found;
        centre = found;
        return settled;
    }, "the marker on screen");

    saveArtefact (shot, artefact);
    return centre;
}

TEST (GLScene, AmbisonicMarkerTurnsRightAndLiftsItsFrontWithPositiveAngles)
{
    SceneWindow window (400);

    // The marker lies mostly in front of its middle: turning the front shifts its pixels.
    const auto level = markerCentre (window, {}, "gl-scene-ambisonic.png");
    const auto lifted = markerCentre (window, { 0.0f, 0.6f, 0.0f }, "gl-scene-ambisonic-pitch.png", level);
    const auto lowered = markerCentre (window, { 0.0f, -0.6f, 0.0f }, "gl-scene-ambisonic-negative-pitch.png", lifted);
    const auto right = markerCentre (window, { 0.6f, 0.0f, 0.0f }, "gl-scene-ambisonic-yaw.png", lowered);
    const auto left = markerCentre (window, { -0.6f, 0.0f, 0.0f }, "gl-scene-ambisonic-negative-yaw.png", right);

    EXPECT_LT (lifted.y, lowered.y - 2.0f);
    EXPECT_GT (right.x, left.x + 2.0f);
    EXPECT_NEAR (level.x, 200.0f, 2.0f);
}

TEST (GLScene, ContextsRebuildEverythingOnceAndHandOverBetweenViews)
{
    juce::Component parent;
    parent.setBounds (0, 0, 400, 400);
    parent.addToDesktop (0);
    parent.setVisible (true);

    juce::OpenGLContext context;
    const auto makeView = [&]
    {
        auto view = std::make_unique<GLComponent> (context, testSourceAtlas(), testSpeakerAtlas());
        view->setBounds (parent.getLocalBounds());
        view->updateSharedState ([] (GLSceneState& s) { s.width = s.height = 400.0f; });
        parent.addAndMakeVisible (*view);
        view->attachContextTo (*view);
        return view;
    };

    const auto picksHandle = [&] (GLComponent& view)
    {
        view.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 200, 200 }, {}, 0, 0, 0, 0, 0,
                                          &view, &view, juce::Time::getCurrentTime(), { 200, 200 }, juce::Time::getCurrentTime(), 1, false));
        return waitUntil ([&] { context.triggerRepaint(); return view.getSharedState().pickedIndex == ScenePicking::handleIndex; }, "a pick");
    };

    auto first = makeView();
    ASSERT_TRUE (picksHandle (*first));

    // Building twice keeps one set of marker meshes.
    onRenderThread (context, [] (juce::OpenGLContext& c)
    {
        SceneRenderer renderer (c);
        renderer.initialise (testSourceAtlas(), testSpeakerAtlas());
        renderer.initialise (testSourceAtlas(), testSpeakerAtlas());
        EXPECT_TRUE (renderer.hasShader());
        EXPECT_EQ (renderer.getMarkerMeshes().size(), 8u);
        renderer.release();
    });

    // A replacement takes the context before the old view goes; the old one leaves it alone.
    auto second = makeView();
    first.reset();
    EXPECT_EQ (context.getTargetComponent(), second.get());
    EXPECT_TRUE (picksHandle (*second));

    // Another component took the context and kept the renderer: it must not outlive the view.
    juce::Component overlay;
    parent.addAndMakeVisible (overlay);
    overlay.setBounds (parent.getLocalBounds());
    context.attachTo (overlay);
    second.reset();
    EXPECT_EQ (context.getTargetComponent(), nullptr);
}

} // namespace
