#pragma once

#include "editor/input/ChangeGesture.h"
#include "editor/input/OnScreenTimer.h"
#include "editor/scene/GLComponent.h"
#include "trellis/View.h"

#include <juce_opengl/juce_opengl.h>

namespace tessaline
{

class ApvtsManager;

/** The 3-D view of the scene, seen from behind the listener: the sources with their
    shadows and the group handle, or for an ambisonic input the orientation marker, and the
    output speakers. A drag moves the group sideways and up or down, or turns an ambisonic
    scene; Ctrl with a press puts the group or the rotation back to its default. */
class RightPanAreaView : public trellis::View,
                         private juce::ValueTree::Listener
{
public:
    /** Takes the editor's context from whatever held it and draws through it. It follows the
        scene while the watched editor is on the screen. */
    RightPanAreaView (ApvtsManager& apvtsManager, juce::ValueTree& configState, juce::OpenGLContext& context,
                      OnScreenState& onScreen);
    ~RightPanAreaView() override;

    void resized() override;

    GLComponent& getGLComponent() noexcept  { return glComponent; }

private:
    void followScene();
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    void setBackground (bool isDark);
    void handleMouseDown (const juce::MouseEvent& e);
    void handleDrag (const juce::MouseEvent& e, juce::Vector3D<double> point, bool hit);
    void handleMouseUp();

    GLComponent glComponent;
    ApvtsManager& apvtsManager;
    juce::ValueTree& configState;
    OnScreenTimer sceneTimer;

    float startYaw = 0.0f, startPitch = 0.0f;
    bool resetting = false;

    // The press's gesture: the release ends it, or the view's end if the release never comes.
    ChangeGesture dragGesture;
    bool rotatingScene = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightPanAreaView)
};

} // namespace tessaline
