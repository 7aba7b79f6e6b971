#include "editor/shell/KelvaneAudioProcessorEditor.h"

#include "core/ApvtsManager.h"
#include "core/ConfigStateIds.h"
#include "core/PluginProcessor.h"
#include "core/PluginVersion.h"

#include <EditorData.h>

namespace tessaline
{

namespace
{
    const juce::String bundleFileEnding { "com.Tessaline.KelvanePlugin.main.js" };
    constexpr size_t bundleStreamBufferSize = 16384;

    const juce::String fallbackText { "Can't load ReactApplicationRoot" };
    constexpr juce::uint32 fallbackBackground = 0xff353a40;
    constexpr float fallbackFontHeight = 15.0f;

    juce::LookAndFeel_V4::ColourScheme editorColourScheme()
    {
        return { juce::Colour (0x00000000),     // window background
                 juce::Colour (0xbb353a40),     // widget background
                 juce::Colour (0x99000000),     // menu background
                 juce::Colour (0x00000000),     // outline
                 juce::Colour (0xffe0e0e0),     // default text
                 juce::Colour (0xff353a40),     // default fill
                 juce::Colour (0xff232323),     // highlighted text
                 juce::Colour (0xffff9898),     // highlighted fill
                 juce::Colour (0xffe0e0e0) };   // menu text
    }

    /** A new temporary file holding the bundle, or none when it could not be written and
        read back. The file stays: every editor leaves one. */
    juce::File writeBundle (std::string_view bundle)
    {
        const auto file = juce::File::createTempFile (bundleFileEnding);

        {
            juce::FileOutputStream stream (file, bundleStreamBufferSize);

            if (! stream.openedOk() || ! stream.write (bundle.data(), bundle.size()))
                return {};

            // What is read back must be on disk, not in the stream's buffer.
            stream.flush();

            if (stream.getStatus().failed())
                return {};
        }

        if (! file.existsAsFile() || file.loadFileAsString().isEmpty())
            return {};

        return file;
    }

    /** The embedded font, made once for the process. The framework's glyph caches keep each
        typeface they drew with until its glyphs give way to others, so a typeface made anew
        by every editor would grow the process by some megabytes over a few openings. */
    class EmbeddedTypeface : private juce::DeletedAtShutdown
    {
    public:
        ~EmbeddedTypeface() override   { clearSingletonInstance(); }

        const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (EditorData::RobotoRegular_ttf,
                                                                                      (size_t) EditorData::RobotoRegular_ttfSize);

        JUCE_DECLARE_SINGLETON (EmbeddedTypeface, false)
    };

    juce::RangedAudioParameter* parameterNamedIn (ApvtsManager& manager, const juce::var::NativeFunctionArgs& args)
    {
        return args.numArguments > 0 ? manager.getParameter (args.arguments[0].toString()) : nullptr;
    }

    bool isNumber (const juce::var& value)
    {
        return value.isDouble() || value.isInt() || value.isInt64();
    }
}

JUCE_IMPLEMENT_SINGLETON (EmbeddedTypeface)

std::string_view KelvaneAudioProcessorEditor::embeddedBundle()
{
    return { EditorData::main_js, (size_t) EditorData::main_jsSize };
}

KelvaneAudioProcessorEditor::KelvaneAudioProcessorEditor (KelvaneAudioProcessor& processorToEdit, ApvtsManager& manager,
                                                          std::string_view bundle)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      apvtsManager (manager),
      lookAndFeel (editorColourScheme())
{
    setOpaque (true);
    openGLContext.setContinuousRepainting (true);
    onScreen.addListener (this);

    // The editor's own look-and-feel: another editor of the process closing leaves it alone.
    // The framework looks every font's typeface up through the process's default
    // look-and-feel, though, so the embedded font is the default sans-serif there as well.
    const auto typeface = EmbeddedTypeface::getInstance()->typeface;
    lookAndFeel.setDefaultSansSerifTypeface (typeface);
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
    setLookAndFeel (&lookAndFeel);

    const auto bundleFile = writeBundle (bundle);

    root.beforeBundleEvaluated = [this] (const juce::File&) { prepareForBundle(); };
    root.afterBundleEvaluated = [this] (const juce::File&) { sendInitialStateToScript(); };
    root.onScriptError = [this] (const juce::String& message) { stopScript (message); };
    processor.configState.addListener (this);
    addAndMakeVisible (root);

    if (bundleFile != juce::File())
    {
        scriptState = ScriptState::running;
        runScript ([&] { root.evaluate (bundleFile); });
    }

    // A bundle that failed shows the fallback from the first frame on.
    if (scriptState == ScriptState::stopped)
    {
        cancelPendingUpdate();
        showFallback();
    }

    sizeForMode();
}

KelvaneAudioProcessorEditor::~KelvaneAudioProcessorEditor()
{
    onScreen.removeListener (this);
    processor.configState.removeListener (this);
    sizeManager.reset();
    root.onScriptError = nullptr;
    cancelPendingUpdate();
    setLookAndFeel (nullptr);
}

void KelvaneAudioProcessorEditor::sizeForMode()
{
    // Stored only at the end, so that the resizes on the way do not reach it.
    auto manager = std::make_unique<EditorSizeManager> (this, &processor.configState, 1.0f,
                                                        EditorSizeManager::advancedWidthRatio);
    setResizable (true, true);
    manager->sizeForMode();
    processor.configState.addListener (manager.get());
    sizeManager = std::move (manager);
}

//==============================================================================
void KelvaneAudioProcessorEditor::prepareForBundle()
{
    if (openGLContext.isAttached())
        openGLContext.detach();

    registerNativeViews();
    registerNatives();
}

void KelvaneAudioProcessorEditor::registerNatives()
{
    using Args = juce::var::NativeFunctionArgs;
    auto& engine = root.engine;

    // Ids come from the script: one that names no parameter, or a missing argument, does nothing.
    engine.registerNativeMethod ("beginParameterChangeGesture", [this] (const Args& args)
    {
        if (auto* parameter = parameterNamedIn (apvtsManager, args))
            parameter->beginChangeGesture();

        return juce::var();
    });

    // Through the manager, which keeps the value within 0..1 and passes no value that is not a number.
    engine.registerNativeMethod ("setParameterValueNotifyingHost", [this] (const Args& args)
    {
        if (args.numArguments > 1 && isNumber (args.arguments[1]))
            apvtsManager.setValueNotifyingHost (args.arguments[0].toString(), (float) (double) args.arguments[1]);

        return juce::var();
    });

    engine.registerNativeMethod ("endParameterChangeGesture", [this] (const Args& args)
    {
        if (auto* parameter = parameterNamedIn (apvtsManager, args))
            parameter->endChangeGesture();

        return juce::var();
    });

    engine.registerNativeMethod ("getParameterValue", [this] (const Args& args) { return getParameterValue (args); });
}

juce::var KelvaneAudioProcessorEditor::getParameterValue (const juce::var::NativeFunctionArgs& args)
{
    auto* result = new juce::DynamicObject();

    if (const auto* parameter = parameterNamedIn (apvtsManager, args))
    {
        result->setProperty ("id", parameter->getName (100));
        result->setProperty ("defaultValue", parameter->getDefaultValue());
        result->setProperty ("currentValue", parameter->getValue());
        result->setProperty ("stringValue", parameter->getCurrentValueAsText());
    }

    return result;
}

//==============================================================================
void KelvaneAudioProcessorEditor::sendInitialStateToScript()
{
    sendSetting (ConfigStateIds::isAdvanced());
    sendSetting (ConfigStateIds::isDark());
    sendToScript ("SET_VERSION", juce::String (pluginVersion()));
}

// Exactly these two settings, a missing one as false, whatever else a restored tree holds.
void KelvaneAudioProcessorEditor::sendSetting (const juce::Identifier& name)
{
    sendToScript ("CONFIG_STATE_CHANGE", name.toString(), (bool) processor.configState[name]);
}

void KelvaneAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == processor.configState && (property == ConfigStateIds::isAdvanced() || property == ConfigStateIds::isDark()))
        sendSetting (property);
}

// A restore replaced the tree.
void KelvaneAudioProcessorEditor::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree != processor.configState)
        return;

    sendSetting (ConfigStateIds::isAdvanced());
    sendSetting (ConfigStateIds::isDark());
    resized();
}

template <typename... Args>
void KelvaneAudioProcessorEditor::sendToScript (const juce::String& eventType, Args&&... args)
{
    if (scriptState == ScriptState::running)
        runScript ([&] { root.dispatchEvent (eventType, std::forward<Args> (args)...); });
}

// Nothing the script throws (the engine's errors, fatal ones included, or a native failure
// passed on) may reach the host.
template <typename Call>
void KelvaneAudioProcessorEditor::runScript (Call&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        stopScript (error.what());
    }
}

// May run inside the script's own call, from a view whose callback failed: the views go later.
void KelvaneAudioProcessorEditor::stopScript (const juce::String& message)
{
    juce::Logger::writeToLog ("KLV editor: script error, the editor stops its application: " + message);
    scriptState = ScriptState::stopped;
    triggerAsyncUpdate();
}

void KelvaneAudioProcessorEditor::handleAsyncUpdate()
{
    showFallback();
}

// Frames that nobody sees would take a fifth of a core. Coming back, the context draws at once.
void KelvaneAudioProcessorEditor::onScreenChanged (bool isOnScreen)
{
    openGLContext.setContinuousRepainting (isOnScreen);
}

void KelvaneAudioProcessorEditor::showFallback()
{
    root.setVisible (false);
    root.resetViewRegistry();
    repaint();
}

//==============================================================================
void KelvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The root covers the editor and the application paints it opaque: this shows only
    // when no application runs, and is not painted in vain under it at every resize.
    if (isScriptRunning())
        return;

    g.fillAll (juce::Colour (fallbackBackground));
    g.setColour (juce::Colours::white);
    g.setFont (fallbackFontHeight);
    g.drawFittedText (fallbackText, getLocalBounds(), juce::Justification::centred, 1);
}

void KelvaneAudioProcessorEditor::resized()
{
    if (sizeManager != nullptr)
        sizeManager->updateSize (getScreenBounds());

    root.setBounds (getLocalBounds());
}

void KelvaneAudioProcessorEditor::setScaleFactor (float newScale)
{
    if (! EditorSizeManager::isUsableScale (newScale))
        return;

    if (sizeManager != nullptr)
        sizeManager->setScale (newScale);

    juce::AudioProcessorEditor::setScaleFactor (newScale);
    resized();
}

} // namespace tessaline
