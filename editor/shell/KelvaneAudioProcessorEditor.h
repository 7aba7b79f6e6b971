#pragma once

#include "editor/input/OnScreenWatcher.h"
#include "editor/shell/EditorSizeManager.h"
#include "trellis/ReactApplicationRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <string_view>

namespace tessaline
{

class ApvtsManager;
class KelvaneAudioProcessor;

/** The plug-in's editor. Everything the user sees is built by the embedded script bundle,
    which the editor writes to a temporary file and runs in its application root, after
    registering the parameter natives and the native view types the script needs. It sends
    the script the editor settings of the processor's settings tree and the version, forwards
    every later change of the settings, and keeps its own size in step with them.

    A script error never leaves the editor: the script is stopped, its views go and the
    editor shows that it cannot load its application.
*/
class KelvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::ValueTree::Listener,
                                    private juce::AsyncUpdater,
                                    private OnScreenState::Listener
{
public:
    /** The embedded application bundle. */
    static std::string_view embeddedBundle();

    /** Runs the given bundle; tests hand in bundles of their own. */
    KelvaneAudioProcessorEditor (KelvaneAudioProcessor& processor, ApvtsManager& apvtsManager,
                                 std::string_view bundle = embeddedBundle());
    ~KelvaneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A host scale that is not positive and finite is ignored. */
    void setScaleFactor (float newScale) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** Registers the script's native view types with the root's view registry. */
    void registerNativeViews();

    /** Sends the editor settings, then the version, to the script. */
    void sendInitialStateToScript();

    /** The script native of the same name: the parameter's name, default, value and text. */
    juce::var getParameterValue (const juce::var::NativeFunctionArgs& args);

    /** True while the bundle has run and no script error has stopped it. */
    bool isScriptRunning() const noexcept   { return scriptState == ScriptState::running; }

    // What the native views' factories hand to the views they make. The views live in the
    // root, declared last so that they go before the context and the look-and-feel they use.
    KelvaneAudioProcessor& processor;
    ApvtsManager& apvtsManager;
    juce::OpenGLContext openGLContext;
    juce::LookAndFeel_V4 lookAndFeel;

    /** Off the screen (hidden by the host, minimised) the editor draws nothing. */
    OnScreenState onScreen;

    trellis::ReactApplicationRoot root;

private:
    enum class ScriptState { notLoaded, running, stopped };

    void prepareForBundle();
    void registerNatives();
    void sendSetting (const juce::Identifier& name);
    void sizeForMode();

    template <typename... Args>
    void sendToScript (const juce::String& eventType, Args&&... args);

    template <typename Call>
    void runScript (Call&& call);

    void stopScript (const juce::String& message);
    void showFallback();
    void handleAsyncUpdate() override;
    void onScreenChanged (bool isOnScreen) override;

    OnScreenWatcher onScreenWatcher { *this, onScreen };
    std::unique_ptr<EditorSizeManager> sizeManager;
    ScriptState scriptState = ScriptState::notLoaded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaneAudioProcessorEditor)
};

} // namespace tessaline
