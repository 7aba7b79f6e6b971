// One frame of the 3-D view as Mesa's llvmpipe draws it on a virtual display, at the view's
// size in the editor's basic layout: from the copy of the scene to the last pixel written
// (glFinish), with the room picture, the sprites or the ambisonic marker, and the speakers.
// It draws on the screen of a private X server of its own.

#include "EditorData.h"
#include "core/ApvtsManager.h"
#include "core/PluginProcessor.h"
#include "editor/scene/GLComponent.h"
#include "editor/scene/SceneProjection.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{
using namespace tessaline;

// The 3-D view's square in the basic layout: 35 % of the 1030-pixel width, less its margins.
constexpr int basicViewSize = 342;

juce::Image embedded (const char* data, int size)  { return juce::ImageCache::getFromMemory (data, size); }

/** Draws the scene's frames and times each one on the render thread. */
class TimedRenderer : public juce::OpenGLRenderer
{
public:
    explicit TimedRenderer (GLComponent& sceneToDraw) : scene (sceneToDraw) {}

    void newOpenGLContextCreated() override  { scene.newOpenGLContextCreated(); }
    void openGLContextClosing() override     { scene.openGLContextClosing(); }

    void renderOpenGL() override
    {
        const auto start = juce::Time::getHighResolutionTicks();
        scene.renderOpenGL();
        juce::gl::glFinish();
        lastFrameSeconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        ++frames;
    }

    std::atomic<int> frames { 0 };
    std::atomic<double> lastFrameSeconds { 0.0 };

private:
    GLComponent& scene;
};

/** The scene the view's timer would write for these configurations, in a window of its own. */
class SceneWindow : public juce::Component
{
public:
    SceneWindow (ChannelConfigId input, ChannelConfigId output)
        : scene (context, embedded (EditorData::PackedChannelSources_png, EditorData::PackedChannelSources_pngSize),
                 embedded (EditorData::packedSpeakers_png, EditorData::packedSpeakers_pngSize)),
          renderer (scene)
    {
        auto& manager = processor.getApvtsManager();
        manager.setChannelConfig (false, input);
        manager.setChannelConfig (true, output);
        manager.setValue ("Panner3D_YAW", 0.4f);
        manager.setValue ("Panner3D_PITCH", 0.3f);

        PositionList sources;
        manager.getPositionsLocked (sources);

        scene.updateSharedState ([&] (GLSceneState& s)
        {
            s.inputConfig = input;
            s.outputConfig = output;
            s.inputSpeakerKinds = isAmbisonicConfig (input) ? std::vector<SpeakerId>() : tableAt (channelConfigTable(), input).speakers;
            s.speakerPositions = getSpeakerPositions (output);
            s.rotation = { 0.4f, 0.3f, 0.0f };
            s.width = s.height = (float) basicViewSize;
            s.background = embedded (EditorData::RightPanArea_dark_png, EditorData::RightPanArea_dark_pngSize);

            for (const auto& p : sources)
                s.sourcePositions.push_back (SceneProjection::toView (p));
        });

        addAndMakeVisible (scene);
        setBounds (0, 0, basicViewSize, basicViewSize);
        scene.setBounds (getLocalBounds());
        context.setRenderer (&renderer);
        context.attachTo (*this);
        addToDesktop (0);
        setVisible (true);
    }

    ~SceneWindow() override  { context.detach(); }

    /** Asks for a frame and returns its time once it is drawn. */
    double drawFrame()
    {
        const auto before = renderer.frames.load();
        context.triggerRepaint();

        while (renderer.frames.load() == before)
            klvtest::pumpMessages (1);

        return renderer.lastFrameSeconds;
    }

private:
    klvtest::BareProcessor processor;
    juce::OpenGLContext context;
    GLComponent scene;
    TimedRenderer renderer;
};

void frame (benchmark::State& state, ChannelConfigId input, ChannelConfigId output)
{
    // Made before the framework first connects to a display, kept until the process ends.
    static const auto display = []
    {
        auto d = std::make_unique<klvtest::PrivateDisplay>();
        d->makeCurrent();
        return d;
    }();

    if (display->getName().isEmpty())
    {
        state.SkipWithError ("no private X server (is Xvfb installed?)");
        return;
    }

    SceneWindow window (input, output);

    // The first frames build the shader, meshes, textures and pick buffer.
    for (int i = 0; i < 10; ++i)
        window.drawFrame();

    for (auto _ : state)
        state.SetIterationTime (window.drawFrame());
}

// 7.1.4 in and out: twelve sources with their shadows, twelve speakers.
BENCHMARK_CAPTURE (frame, sources, 26, 26)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (2.0);

// Third-order ambisonics to 22.2: the marker in its wire sphere and 24 speakers.
BENCHMARK_CAPTURE (frame, ambisonic, 45, 39)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (2.0);

} // namespace
