/*
 * Tests for the plug-in's editor, each opening it through the fixture on a shared processor and
 * parameter manager, either with the embedded bundle or with a script given in its place. A
 * recorder placed in front of a bundle captures the events the native side dispatches to the
 * script. The tests cover the settings and version the script receives, restores and their sizes,
 * parameter reads and writes from script, the registered view types, and the bundle file each
 * opening writes. They also cover the fallback shown when the script or its folder fails, the look
 * and feel, size limits and host scale.
 */
#include "support/editor/EditorFixture.h"

#include "core/ConfigStateIds.h"
#include "core/ParameterIds.h"
#include "resources/artwork/StandInViews.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"
#include "trellis/MouseEvents.h"

#include <optional>

using namespace tessaline;
using EditorTest = klvtest::EditorFixture;

namespace
{
    // Placed before a bundle, it records every event the native side sends, as one line of
    // its arguments, and passes it on to the handler the bundle installs.
    const std::string eventRecorder = R"(
        var recordedEvents = [];
        (function () {
          var handler;
          Object.defineProperty(__TrellisNative__, 'dispatchEvent', {
            get: function () {
              return function () {
                recordedEvents.push(Array.prototype.slice.call(arguments).join(' '));
                return handler.apply(null, arguments);
              };
            },
            set: function (f) { handler = f; }
          });
        })();
    )";

    // The recorder must run before the bundle: its accessor on dispatchEvent is already defined
    // when the bundle assigns its handler, so the setter keeps that handler and the getter returns
    // a wrapper that records the call first.
    const std::string recordingApplication = eventRecorder + std::string (KelvaneAudioProcessorEditor::embeddedBundle());

    juce::String takeRecordedEvents (KelvaneAudioProcessorEditor& editor)
    {
        // Reads and empties the list in one evaluation, so each check sees only the events since
        // the previous take, joined by '|', e.g. "CONFIG_STATE_CHANGE isDark true".
        return klvtest::EditorFixture::eval (editor, "(function () { var e = recordedEvents.join('|'); recordedEvents = []; return e; })()");
    }

    juce::Point<int> sizeOf (const juce::Component& component)   { return { component.getWidth(), component.getHeight() }; }

    /** The fallback: the opaque ground, and white text across the middle. */
    void expectFallbackShown (KelvaneAudioProcessorEditor& editor)
    {
        EXPECT_FALSE (editor.isScriptRunning());
        EXPECT_EQ (editor.root.getNumChildComponents(), 0) << "the application's views are gone";

        // Snapshots the whole editor so the checks below see what the editor paints itself.
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        // A pixel near the corner must carry the opaque ground colour.
        EXPECT_EQ (image.getPixelAt (3, 3).getARGB(), 0xff353a40u);

        int whitePixels = 0;

        // Scans a 20-row band across the middle and counts bright pixels; more than 100 is taken
        // as text being drawn.
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = image.getHeight() / 2 - 10; y < image.getHeight() / 2 + 10; ++y)
                whitePixels += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;

        EXPECT_GT (whitePixels, 100) << "no text";
    }

    /** What reaches the host from the parameters, as the framework's wrappers hear it. */
    struct HostSide : juce::AudioProcessorListener
    {
        // Keeps every normalised value the host hears, in order; the parameter index is ignored,
        // since each test drives one parameter at a time.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float value) override   { values.push_back (value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Gestures are recorded with the parameter index, so the test can compare them with
        // MasterGain's index.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.add ("begin " + juce::String (index)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override   { gestures.add ("end " + juce::String (index)); }

        std::vector<float> values;
        juce::StringArray gestures;
    };

    // The seven view types registered without the bundle; a failed opening registers only these.
    const char* const genericTypes[] { "Text", "View", "CanvasView", "ComboBoxView", "Image", "ScrollView", "ScrollViewContentView" };

}

TEST_F (EditorTest, theApplicationGetsTheSettingsThenTheVersionAndLaterEveryChange)
{
    const auto editor = open (recordingApplication);
    ASSERT_TRUE (editor->isScriptRunning());
    // The two settings come first, isAdvanced before isDark, and the version follows.
    EXPECT_EQ (takeRecordedEvents (*editor), "CONFIG_STATE_CHANGE isAdvanced false|CONFIG_STATE_CHANGE isDark false|SET_VERSION 1.2.1");
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (1030, 658));
    EXPECT_EQ (editor->root.getBounds(), editor->getLocalBounds());

    processor.configState.setProperty (ConfigStateIds::isDark(), true, nullptr);
    // A property outside the two settings sends nothing, so only the isDark change appears.
    processor.configState.setProperty ("somethingElse", 1, nullptr);
    EXPECT_EQ (takeRecordedEvents (*editor), "CONFIG_STATE_CHANGE isDark true");
}

TEST_F (EditorTest, aRestoredTreeSendsExactlyTheTwoSettingsAndResizesTheEditor)
{
    const auto editor = open (recordingApplication);
    takeRecordedEvents (*editor);

    // Round-trips the processor's full state through binary XML and replaces only the ConfigState
    // attribute, so the restore reaches setStateInformation as a host's would.
    const auto restore = [this] (const juce::String& settings)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        state->setAttribute ("ConfigState", settings);
        juce::AudioProcessor::copyXmlToBinary (*state, block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    };

    // Texts, as a saved state holds them.
    restore (R"(<ConfigState isAdvanced="1" isDark="0"/>)");
    EXPECT_EQ (takeRecordedEvents (*editor), "CONFIG_STATE_CHANGE isAdvanced true|CONFIG_STATE_CHANGE isDark false");
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (1407, 853));

    // An unknown attribute is dropped and the missing isDark still arrives, as false.
    restore (R"(<ConfigState isAdvanced="1" isLoud="1"/>)");
    EXPECT_EQ (takeRecordedEvents (*editor), "CONFIG_STATE_CHANGE isAdvanced true|CONFIG_STATE_CHANGE isDark false");
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (1407, 853)) << "the same mode again keeps the size";

    // A missing isAdvanced reads as false and takes the editor back to the basic size.
    restore (R"(<ConfigState isDark="1"/>)");
    EXPECT_EQ (takeRecordedEvents (*editor), "CONFIG_STATE_CHANGE isAdvanced false|CONFIG_STATE_CHANGE isDark true");
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (1030, 658));
}

TEST_F (EditorTest, getParameterValueDescribesAParameterOrNothing)
{
    const auto editor = open();
    // Moves one parameter off its default so currentValue is seen to come from the manager.
    manager.setValueNotifyingHost (ParameterIds::Panner3D_X(), 0.75f);

    const auto masterGain = eval (*editor, "getParameterValue('MasterGain')");
    EXPECT_EQ (masterGain["id"].toString(), "Master Gain");
    EXPECT_DOUBLE_EQ ((double) masterGain["defaultValue"], 0.625);
    EXPECT_DOUBLE_EQ ((double) masterGain["currentValue"], 0.625);
    EXPECT_EQ (masterGain["stringValue"].toString(), "0.0dB");
    EXPECT_DOUBLE_EQ ((double) eval (*editor, "getParameterValue('Panner3D_X').currentValue"), 0.75);

    // An unknown id, an empty one or no argument each yield an empty object rather than null or
    // undefined.
    for (const auto* call : { "getParameterValue('NoSuchParameter')", "getParameterValue('')", "getParameterValue()" })
    {
        const auto result = eval (*editor, call);
        ASSERT_NE (result.getDynamicObject(), nullptr) << call;
        EXPECT_TRUE (result.getDynamicObject()->getProperties().isEmpty()) << call;
    }
}

TEST_F (EditorTest, theScriptSetsParametersOnlyWithinTheirRangeAndOnlyWithNumbers)
{
    const auto editor = open();
    HostSide host;
    processor.addListener (&host);

    // Numbers in range pass as given, those outside are clamped to 0..1, and non-finite numbers,
    // strings and undefined reach nothing.
    const struct { const char* value; std::optional<float> reachesTheHost; } cases[] {
        { "0.25", 0.25f }, { "2.0", 1.0f }, { "-1", 0.0f },
        { "NaN", {} }, { "Infinity", {} }, { "-Infinity", {} }, { "'0.25'", {} }, { "undefined", {} },
    };

    for (const auto& c : cases)
    {
        // Resets to 0.5 before each case so an unchanged value proves nothing was set; the reset
        // notifies the host too, hence the clear that follows.
        manager.setValueNotifyingHost (ParameterIds::MasterGain(), 0.5f);
        host.values.clear();
        eval (*editor, "setParameterValueNotifyingHost('MasterGain', " + juce::String (c.value) + ")");

        EXPECT_EQ (host.values, c.reachesTheHost ? std::vector<float> { *c.reachesTheHost } : std::vector<float>()) << c.value;
        EXPECT_FLOAT_EQ (manager.getNormalisedValue (ParameterIds::MasterGain()), c.reachesTheHost.value_or (0.5f)) << c.value;
    }

    host.values.clear();
    // A missing value, a missing id or an unknown id each leave the host untouched.
    eval (*editor, "setParameterValueNotifyingHost('MasterGain'); setParameterValueNotifyingHost(); setParameterValueNotifyingHost('NoSuchParameter', 1)");
    EXPECT_TRUE (host.values.empty());

    eval (*editor, "setParameterValueNotifyingHost('TranscodingOrder', 0)");
    // A normalised 0 maps to the lowest value of this parameter, which reads as 1.
    EXPECT_EQ (manager.getIntValue (ParameterIds::TranscodingOrder()), 1);

    const auto masterGainIndex = manager.getParameter (ParameterIds::MasterGain())->getParameterIndex();
    eval (*editor, "beginParameterChangeGesture('MasterGain'); endParameterChangeGesture('MasterGain');"
                   "beginParameterChangeGesture('NoSuchParameter'); endParameterChangeGesture()");
    // Only the MasterGain pair reaches the host; gesture calls with an unknown or missing id
    // record nothing.
    EXPECT_EQ (host.gestures, juce::StringArray ("begin " + juce::String (masterGainIndex), "end " + juce::String (masterGainIndex)));

    processor.removeListener (&host);
}

TEST_F (EditorTest, theScriptFindsTheGenericAndTheNativeViewTypes)
{
    const auto editor = open();
    const auto names = editor->root.getViewRegistry().getViewTypeNames();
    // 36 in all: the seven generic types plus the native ones.
    EXPECT_EQ (names.size(), 36);

    for (const auto* name : genericTypes)
        EXPECT_TRUE (names.contains (name)) << name;

    for (const auto& name : artwork::nativeViewTypes())
    {
        EXPECT_TRUE (names.contains (name)) << name;
        // Creates each native type from script; the returned id must resolve to a layout node in
        // the registry.
        const auto id = (int) eval (*editor, "__TrellisNative__.createViewInstance('" + name + "')");
        EXPECT_NE (editor->root.getViewRegistry().lookup (id).second, nullptr) << name << " has a layout node";
    }
}

TEST_F (EditorTest, everyOpeningWritesABundleFileOfItsOwn)
{
    open();
    open();

    const auto files = bundleFiles();
    ASSERT_EQ (files.size(), 2);
    EXPECT_NE (files[0], files[1]);

    // Each file holds the embedded bundle's full byte count.
    for (const auto& file : files)
        EXPECT_EQ ((size_t) file.getSize(), KelvaneAudioProcessorEditor::embeddedBundle().size()) << file.getFullPathName();
}

TEST_F (EditorTest, withoutATemporaryFolderTheEditorShowsTheFallbackAtTheBasicSize)
{
    // A plain file in place of the temporary folder, so the bundle cannot be written.
    const auto notAFolder = temporaryFolder.getChildFile ("not-a-folder");
    notAFolder.replaceWithText ("a file where the temporary folder should be");
    useTemporaryFolder (notAFolder);

    const auto editor = open();
    EXPECT_EQ (sizeOf (*editor), juce::Point<int> (1030, 658));
    // Only the generic types are there, so none of the native ones were registered.
    EXPECT_EQ (editor->root.getViewRegistry().getViewTypeNames().size(), 7) << "nothing was registered";
    expectFallbackShown (*editor);

    // Settings still change with no script running, and nothing throws.
    EXPECT_NO_THROW (processor.configState.setProperty (ConfigStateIds::isDark(), true, nullptr));
}

TEST_F (EditorTest, aScriptErrorStopsTheApplicationAndNeverReachesTheHost)
{
    // Three failure points: a throw at the bundle's top level, a handler that throws on the first
    // event sent at opening, and a syntax error.
    const struct { const char* name; std::string bundle; } cases[] {
        { "while the bundle runs",         "throw new Error('the bundle fails');" },
        { "in the first event",            "__TrellisNative__.dispatchEvent = function () { throw new Error('no events'); };" },
        { "in a bundle that cannot parse", "var = ;" },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<KelvaneAudioProcessorEditor> editor;
        ASSERT_NO_THROW (editor = open (c.bundle)) << c.name;
        EXPECT_EQ (sizeOf (*editor), juce::Point<int> (1030, 658)) << c.name;
        expectFallbackShown (*editor);
        EXPECT_NO_THROW (processor.configState.setProperty (ConfigStateIds::isAdvanced(), true, nullptr)) << c.name;
        // Puts the mode back so the next case opens at the basic size.
        processor.configState.setProperty (ConfigStateIds::isAdvanced(), false, nullptr);
    }
}

TEST_F (EditorTest, anErrorInALaterEventStopsTheEventsThatFollow)
{
    // The handler throws only on a value of true; the two false settings and the version arrive
    // without error, making three events.
    const auto editor = open ("var received = 0;"
                              "__TrellisNative__.dispatchEvent = function (type, name, value) {"
                              "  ++received;"
                              "  if (value === true) throw new Error('cannot take it');"
                              "};"
                              "__TrellisNative__.addChild (__TrellisNative__.getRootInstanceId(), __TrellisNative__.createViewInstance ('View'));");
    ASSERT_TRUE (editor->isScriptRunning());
    EXPECT_EQ ((int) eval (*editor, "received"), 3);

    // The isDark change is the fourth event and throws; the error stops the script without
    // escaping to the caller.
    EXPECT_NO_THROW (processor.configState.setProperty (ConfigStateIds::isDark(), true, nullptr));
    EXPECT_FALSE (editor->isScriptRunning());
    EXPECT_EQ ((int) eval (*editor, "received"), 4);

    // The views go after the failed call has returned.
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return editor->root.getNumChildComponents() == 0; }));
    expectFallbackShown (*editor);

    processor.configState.setProperty (ConfigStateIds::isAdvanced(), true, nullptr);
    // Later changes are no longer dispatched, so the count stays at four.
    EXPECT_EQ ((int) eval (*editor, "received"), 4) << "no event after the error";
}

TEST_F (EditorTest, anErrorInAViewCallbackStopsTheApplicationToo)
{
    // The view fills the root so a press at 5, 5 lands on it and calls the throwing handler.
    const auto editor = open ("var N = __TrellisNative__, view = N.createViewInstance ('View');"
                              "N.dispatchEvent = function () {};"
                              "N.setViewProperty (view, 'width', '100%');"
                              "N.setViewProperty (view, 'height', '100%');"
                              "N.setViewProperty (view, 'onMouseDown', function () { throw new Error ('the press fails'); });"
                              "N.addChild (N.getRootInstanceId(), view);");
    ASSERT_TRUE (editor->isScriptRunning());
    auto* view = dynamic_cast<trellis::View*> (editor->root.getChildComponent (0));
    ASSERT_NE (view, nullptr);

    // The handler's throw must not escape the mouse call.
    EXPECT_NO_THROW (view->mouseDown (klvtest::mouseEventAt (*view, { 5.0f, 5.0f })));
    EXPECT_FALSE (editor->isScriptRunning());
    EXPECT_TRUE (klvtest::pumpMessagesUntil ([&] { return editor->root.getNumChildComponents() == 0; }));
    expectFallbackShown (*editor);
}

TEST_F (EditorTest, eachEditorKeepsItsOwnLookAndFeelWhenAnotherCloses)
{
    klvtest::BareProcessor otherProcessor;
    auto first = open();
    // The second editor is built directly and the first closed after it, so closing one editor
    // must not take the look and feel from the other.
    const auto second = std::make_unique<KelvaneAudioProcessorEditor> (otherProcessor, otherProcessor.getApvtsManager());
    first.reset();

    EXPECT_EQ (&second->getLookAndFeel(), &second->lookAndFeel);
    // Each editor's look and feel is its own, not the global default.
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lookAndFeel);
    EXPECT_EQ (second->findColour (juce::Label::textColourId), juce::Colour (0xffe0e0e0));
    EXPECT_EQ (second->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0x99000000));
    EXPECT_EQ (second->findColour (juce::TextButton::buttonColourId), juce::Colour (0xbb353a40));

    EXPECT_EQ (second->getLookAndFeel().getTypefaceForFont (juce::Font (15.0f))->getName(), "Roboto");
    // The default font resolves to the same typeface, so text drawn without a chosen typeface gets
    // it too.
    EXPECT_EQ (juce::Font (15.0f).getTypefacePtr()->getName(), "Roboto") << "the font of text drawn in the editor";
}

TEST_F (EditorTest, opensWithTheSizeLimitsAndProportionsOfTheLayoutItComesUpIn)
{
    // A host sizes its window from these as soon as the editor exists.
    const struct { bool advanced; juce::Point<int> size; float aspectRatio; } layouts[] {
        { false, { 1030, 658 }, 1030.0f / 658.0f },
        { true,  { 1407, 853 }, 1407.0f / 853.0f },
    };

    for (const auto& layout : layouts)
    {
        // The mode is set before opening so the editor comes up in that layout.
        processor.configState.setProperty (ConfigStateIds::isAdvanced(), layout.advanced, nullptr);
        const auto editor = open();
        const auto* constrainer = editor->getConstrainer();

        EXPECT_EQ (sizeOf (*editor), layout.size);
        EXPECT_FLOAT_EQ ((float) constrainer->getFixedAspectRatio(), layout.aspectRatio) << layout.size.toString();
        EXPECT_EQ (juce::Point<int> (constrainer->getMinimumWidth(), constrainer->getMinimumHeight()), layout.size);
    }
}

TEST_F (EditorTest, aHostScaleThatIsNotPositiveAndFiniteIsIgnored)
{
    const auto editor = open();

    // Zero, negative, NaN and infinite scales each leave the identity transform and the basic
    // size.
    for (const auto scale : { 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        editor->setScaleFactor (scale);
        EXPECT_EQ (editor->getTransform(), juce::AffineTransform()) << scale;
        EXPECT_EQ (sizeOf (*editor), juce::Point<int> (1030, 658)) << scale;
    }

    // A valid scale after the ignored ones still applies as a transform.
    editor->setScaleFactor (1.5f);
    EXPECT_EQ (editor->getTransform(), juce::AffineTransform::scale (1.5f));
}
