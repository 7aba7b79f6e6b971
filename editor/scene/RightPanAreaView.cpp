/*
 * Connects the 3-D scene display to the plug-in parameters in both directions. A timer at 30 Hz
 * reads the channel configurations, positions and rotation into the GL component's shared state,
 * and followScene also runs once at construction. Mouse callbacks from that component turn presses
 * and drags into parameter changes, and the config tree's dark flag chooses the background
 * picture. Whether a press rotates or moves is decided at the press: for an ambisonic input a drag
 * changes yaw and pitch relative to their values at the press, otherwise a drag that hits the
 * scene sets X and Z. Each press opens one change gesture, which the release closes.
 */
#include "editor/scene/RightPanAreaView.h"

#include "EditorData.h"
#include "core/ApvtsManager.h"
#include "core/ConfigStateIds.h"
#include "core/ParameterIds.h"
#include "core/PositionMath.h"
#include "editor/scene/SceneProjection.h"

namespace tessaline
{

namespace
{
    // Ticks per second of the scene timer that calls followScene.
    constexpr int timerHz = 30;
    // Rotation sensitivity: 50 pixels of mouse travel turn the scene by one radian. A 100-pixel
    // drag to the right therefore lowers the yaw by 2 before wrapping.
    constexpr float pixelsPerRadian = 50.0f;

    // The image cache decodes the embedded PNG, and later calls with the same data reuse the
    // decoded image.
    juce::Image embeddedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // The view never moves the group front or back.
    juce::StringArray draggedPositionIds()  { return { ParameterIds::Panner3D_X(), ParameterIds::Panner3D_Z() }; }
    // A rotating drag changes only yaw and pitch. Roll is left out here, but the Ctrl reset in
    // handleMouseDown includes it.
    juce::StringArray rotationIds()         { return { ParameterIds::Panner3D_YAW(), ParameterIds::Panner3D_PITCH() }; }

    /** Each parameter back to its default, as one gesture. */
    void resetToDefaults (ApvtsManager& manager, const juce::StringArray& ids)
    {
        // The gesture brackets every reset below, so the host sees them as a single edit. It stays
        // open for this scope.
        const ChangeGesture gesture (manager, ids);

        for (const auto& id : ids)
            manager.setValueNotifyingHost (id, manager.getDefaultValue (id));
    }
}

RightPanAreaView::RightPanAreaView (ApvtsManager& manager, juce::ValueTree& state, juce::OpenGLContext& context,
                                    OnScreenState& onScreen)
    : glComponent (context,
                   embeddedImage (EditorData::PackedChannelSources_png, EditorData::PackedChannelSources_pngSize),
                   embeddedImage (EditorData::packedSpeakers_png, EditorData::packedSpeakers_pngSize)),
      apvtsManager (manager),
      configState (state),
      sceneTimer (onScreen, timerHz, [this] { followScene(); })
{
    // Not yet in the tree: the view is its own top-level component, and the context draws
    // into all of it.
    glComponent.attachContextTo (*this);

    // The script's mouse callbacks see the 3-D view's mouse events too.
    glComponent.addMouseListener (this, true);
    addAndMakeVisible (glComponent);

    // The view listens for the dark-mode flag; the destructor removes the listener again.
    configState.addListener (this);
    // The current theme is applied at once, before any change arrives.
    setBackground (configState[ConfigStateIds::isDark()]);

    // The GL component reports presses, drags (with the picked point and whether anything was hit)
    // and releases; each one is forwarded to the handlers below.
    glComponent.onMouseDown = [this] (const juce::MouseEvent& e) { handleMouseDown (e); };
    glComponent.onDrag = [this] (const juce::MouseEvent& e, juce::Vector3D<double> point, bool hit) { handleDrag (e, point, hit); };
    glComponent.onMouseUp = [this] { handleMouseUp(); };

    // The first frames, drawn before the timer's first tick, show the scene too.
    followScene();
}

RightPanAreaView::~RightPanAreaView()
{
    // The view unregisters here so that the tree never calls into a destroyed view.
    configState.removeListener (this);
}

void RightPanAreaView::resized()
{
    // The size goes into the shared state first, so the next frame is rendered and picked at the
    // new size.
    glComponent.updateSharedState ([this] (GLSceneState& s)
    {
        s.width = (float) getWidth();
        s.height = (float) getHeight();
    });

    glComponent.setBounds (getLocalBounds());

    // "onMeasure" runs script: never under the scene lock the render thread waits for.
    View::resized();
}

void RightPanAreaView::followScene()
{
    // Everything is gathered before the shared state is touched. Parameter reads and table lookups
    // stay outside the update lambda, which then only moves prepared data in.
    const auto input = apvtsManager.getChannelConfig (false);
    const auto output = apvtsManager.getChannelConfig (true);
    const auto ambisonicInput = isAmbisonicConfig (input);
    const auto drawsSpeakers = isSpeakerConfig (output);

    PositionList speakers, sources;
    std::vector<SpeakerId> kinds;
    juce::Vector3D<double> group;
    RotationAngles rotation;

    // Speaker positions are fetched only for a speaker layout; other outputs keep the previous
    // positions in the state.
    if (drawsSpeakers)
        speakers = getSpeakerPositions (output);

    // An ambisonic input shows only the orientation marker, so only the angles are read. Any other
    // input shows its sources and the group handle.
    if (ambisonicInput)
    {
        rotation = { apvtsManager.getValue (ParameterIds::Panner3D_YAW()),
                     apvtsManager.getValue (ParameterIds::Panner3D_PITCH()),
                     apvtsManager.getValue (ParameterIds::Panner3D_ROLL()) };
    }
    else
    {
        // These are the channel kinds of the input layout; the renderer uses them to draw LFE
        // channels without bloom.
        kinds = tableAt (channelConfigTable(), input).speakers;
        // Group and source positions are converted from scene axes to view axes here, before they
        // reach the render thread.
        group = SceneProjection::toView (apvtsManager.getPosition());
        apvtsManager.getPositionsLocked (sources);

        for (auto& p : sources)
            p = SceneProjection::toView (p);
    }

    glComponent.updateSharedState ([&] (GLSceneState& s)
    {
        s.inputConfig = input;
        s.outputConfig = output;

        // Binaural and ambisonic outputs draw no speakers: the last ones stay.
        if (drawsSpeakers)
            s.speakerPositions = std::move (speakers);

        // For an ambisonic input the source fields keep their old values; the renderer draws the
        // marker instead of them.
        if (ambisonicInput)
        {
            s.rotation = rotation;
        }
        else
        {
            s.inputSpeakerKinds = std::move (kinds);
            s.groupPosition = group;
            s.sourcePositions = std::move (sources);
        }
    });
}

void RightPanAreaView::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The view reacts only to the dark flag of the config tree itself, not to properties of its
    // children.
    if (tree == configState && property == ConfigStateIds::isDark())
        setBackground (tree[property]);
}

void RightPanAreaView::valueTreeRedirected (juce::ValueTree& tree)
{
    // When the tree is redirected to other data, the background is set again from the new tree's
    // flag.
    if (tree == configState)
        setBackground (tree[ConfigStateIds::isDark()]);
}

void RightPanAreaView::setBackground (bool isDark)
{
    // Sides that are not powers of two are scaled up to the next power of two, capped at 1024,
    // before the picture goes to the render thread.
    auto image = SceneRenderer::resizeImageToPowerOfTwo (isDark ? embeddedImage (EditorData::RightPanArea_dark_png, EditorData::RightPanArea_dark_pngSize)
                                                                : embeddedImage (EditorData::RightPanArea_light_png, EditorData::RightPanArea_light_pngSize));

    // The renderer compares this image with the one it last painted to decide whether to repaint
    // its background buffer.
    glComponent.updateSharedState ([&] (GLSceneState& s) { s.background = std::move (image); });
}

void RightPanAreaView::handleMouseDown (const juce::MouseEvent& e)
{
    // The mode is fixed at the press, so a configuration change in the middle of a drag does not
    // switch between rotating and moving.
    rotatingScene = isAmbisonicConfig (apvtsManager.getChannelConfig (false));

    // Ctrl with the press (Cmd on macOS) resets all three angles, or X and Z. The resetting flag
    // then blocks the drag until the release.
    if (e.mods.isCommandDown())
    {
        resetToDefaults (apvtsManager, rotatingScene ? juce::StringArray { ParameterIds::Panner3D_YAW(), ParameterIds::Panner3D_PITCH(), ParameterIds::Panner3D_ROLL() }
                                                     : draggedPositionIds());
        resetting = true;
    }

    // The gesture opens even after a reset, so the release always has one to end.
    dragGesture.begin (apvtsManager, rotatingScene ? rotationIds() : draggedPositionIds());

    if (rotatingScene)
    {
        // The start angles are recorded at the press. Drag offsets always apply to them, so the
        // rotation follows the total mouse travel from the press and does not accumulate.
        startYaw = apvtsManager.getValue (ParameterIds::Panner3D_YAW());
        startPitch = apvtsManager.getValue (ParameterIds::Panner3D_PITCH());
    }
}

void RightPanAreaView::handleDrag (const juce::MouseEvent& e, juce::Vector3D<double> point, bool hit)
{
    // A drag after a resetting press, or with no open gesture, is ignored.
    if (resetting || ! dragGesture.isOpen())
        return;

    if (rotatingScene)
    {
        // Dragging right turns the yaw negative, dragging down the pitch.
        const auto offset = e.position - e.mouseDownPosition;
        // With startYaw 0.5 and a 25-pixel drag to the right, the yaw becomes 0.5 - 25 / 50 = 0.
        apvtsManager.setValue (ParameterIds::Panner3D_YAW(), (float) wrapAngle (startYaw - offset.x / pixelsPerRadian));
        apvtsManager.setValue (ParameterIds::Panner3D_PITCH(), (float) wrapAngle (startPitch - offset.y / pixelsPerRadian));
    }
    else if (hit)
    {
        // A hit sets the picked point as X and Z. A drag that misses everything leaves the
        // position where it was.
        apvtsManager.setValueNotifyingHost (ParameterIds::Panner3D_X(), (float) point.x);
        apvtsManager.setValueNotifyingHost (ParameterIds::Panner3D_Z(), (float) point.z);
    }
}

void RightPanAreaView::handleMouseUp()
{
    // The reset block is cleared and the gesture ended, so the next press starts fresh.
    resetting = false;
    dragGesture.end();
}

} // namespace tessaline
