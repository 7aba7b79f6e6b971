/*
 * Checks that each view type name the script can ask for through
 * __TrellisNative__.createViewInstance makes a view of the expected C++ class, and that those
 * views are bound to the right parts of the processor and editor. Views are made by evaluating
 * script in an editor opened by the EditorFixture, then found in the root's view registry by the
 * id the script returns. The same valueViews table feeds the class check and the keyboard check,
 * so a type added to it is covered by both.
 */
#include "support/editor/EditorFixture.h"

#include "core/ParameterIds.h"
#include "editor/shell/AboutBGView.h"
#include "editor/shell/AdvancedModeSwitch.h"
#include "editor/values/AzimuthKnobView.h"
#include "editor/values/AzimuthLabelView.h"
#include "editor/shell/BackgroundImageView.h"
#include "editor/values/ChannelConfigSelect.h"
#include "editor/shell/DarkModeSwitch.h"
#include "editor/attenuation/DistanceAttLinkSwitch.h"
#include "editor/attenuation/DistanceAttPlotView.h"
#include "editor/attenuation/DistanceAttSelectView.h"
#include "editor/values/ElevationKnobView.h"
#include "editor/values/ElevationLabelView.h"
#include "editor/values/GenericLabelView.h"
#include "editor/panarea/LeftPanAreaView.h"
#include "editor/values/LevelMeterView.h"
#include "editor/values/MasterGainSliderView.h"
#include "editor/shell/ModalView.h"
#include "editor/values/RadianLabelView.h"
#include "editor/values/RadiusKnobView.h"
#include "editor/values/RadiusLabelView.h"
#include "editor/values/ScaleLabelView.h"
#include "editor/values/ScaleLinkSwitch.h"
#include "editor/values/TranscodingQualitySlider.h"

#include <typeinfo>

using namespace tessaline;
using NativeViewRegistrations = klvtest::EditorFixture;

namespace
{
    trellis::View* create (KelvaneAudioProcessorEditor& editor, const juce::String& typeName)
    {
        // The script call returns a numeric id; the type name is placed between single quotes in
        // the script text.
        const auto id = (int) klvtest::EditorFixture::eval (editor, "__TrellisNative__.createViewInstance('" + typeName + "')");
        // lookup returns a pair whose first member is the view for the id; the callers that check
        // compare it with null before using it.
        return editor.root.getViewRegistry().lookup (id).first;
    }

    // Exactly this class: the variants derive from their kind's.
    template <typename ViewClass>
    bool isA (const trellis::View* view)   { return typeid (*view) == typeid (ViewClass); }

    // Several type names share a class, such as the input and output meters or the two channel
    // selectors; what tells those apart is the data they are bound to, which the later tests
    // check.
    const struct { const char* typeName; bool (*isExpectedClass) (const trellis::View*); } valueViews[] {
        { "InputLevelMeterView",      isA<LevelMeterView> },
        { "MasterGainSliderView",     isA<MasterGainSliderView> },
        { "OutputLevelMeterView",     isA<LevelMeterView> },
        { "BackgroundImageView",      isA<BackgroundImageView> },
        { "ModalView",                isA<ModalView> },
        { "KnobView",                 isA<KnobView> },
        { "GenericLabelView",         isA<GenericLabelView> },
        { "RadianLabelView",          isA<RadianLabelView> },
        { "AzimuthLabelView",         isA<AzimuthLabelView> },
        { "ElevationLabelView",       isA<ElevationLabelView> },
        { "RadiusLabelView",          isA<RadiusLabelView> },
        { "AdvancedModeSwitch",       isA<AdvancedModeSwitch> },
        { "AboutBGView",              isA<AboutBGView> },
        { "TranscodingQualitySlider", isA<TranscodingQualitySlider> },
        { "DarkModeSwitch",           isA<DarkModeSwitch> },
        { "AzimuthKnobView",          isA<AzimuthKnobView> },
        { "ElevationKnobView",        isA<ElevationKnobView> },
        { "RadiusKnobView",           isA<RadiusKnobView> },
        { "ScaleLinkSwitch",          isA<ScaleLinkSwitch> },
        { "DistanceAttLinkSwitch",    isA<DistanceAttLinkSwitch> },
        { "ScaleLabelView",           isA<ScaleLabelView> },
        { "LeftPanAreaView",          isA<LeftPanAreaView> },
        { "InputChannelConfigSelect", isA<ChannelConfigSelect> },
        { "OutputChannelConfigSelect", isA<ChannelConfigSelect> },
        { "DistanceGainAttPlotView",  isA<DistanceAttPlotView> },
        { "DistanceGainAttSelectView", isA<DistanceAttSelectView> },
        { "DistanceEqGainAttPlotView", isA<DistanceAttPlotView> },
        { "DistanceEqGainAttSelectView", isA<DistanceAttSelectView> },
    };
}

TEST_F (NativeViewRegistrations, eachValueViewTypeMakesAViewOfItsOwnClass)
{
    const auto editor = open();

    for (const auto& row : valueViews)
    {
        const auto* view = create (*editor, row.typeName);
        ASSERT_NE (view, nullptr) << row.typeName;
        // typeid of the dereferenced view names its dynamic class in the failure message.
        EXPECT_TRUE (row.isExpectedClass (view)) << row.typeName << " made a " << typeid (*view).name();
    }
}

TEST_F (NativeViewRegistrations, theTwoMetersReadTheProcessorsInputAndOutput)
{
    juce::Array<float> inputLevels, outputLevels;
    processor.getInputRmsLevels (inputLevels);
    processor.getOutputRmsLevels (outputLevels);
    const auto inputChannels = inputLevels.size(), outputChannels = outputLevels.size();
    // With equal counts a meter bound to the wrong side would still pass, so the test stops here
    // instead.
    ASSERT_NE (inputChannels, outputChannels) << "the default configurations must tell the sides apart";

    const auto editor = open();
    auto* input = dynamic_cast<LevelMeterView*> (create (*editor, "InputLevelMeterView"));
    auto* output = dynamic_cast<LevelMeterView*> (create (*editor, "OutputLevelMeterView"));
    ASSERT_TRUE (input != nullptr && output != nullptr);

    // Each meter is updated once before its channel count is compared with the processor's.
    input->updateLevels (0.0);
    output->updateLevels (0.0);
    EXPECT_EQ (input->getNumChannels(), inputChannels);
    EXPECT_EQ (output->getNumChannels(), outputChannels);
}

TEST_F (NativeViewRegistrations, eachSelectorAndPlotShowsTheParameterOfItsSideOrKind)
{
    // The two attenuation curves are set to different values before the editor opens, so a
    // selector or plot bound to the other kind would show the wrong one.
    manager.setValue (ParameterIds::DistanceGainAttCurve(), 1.0f);      // Linear
    manager.setValue (ParameterIds::DistanceEqGainAttCurve(), 2.0f);    // Off
    const auto editor = open();

    const struct { const char* typeName; const char* text; } selectors[] {
        { "InputChannelConfigSelect", "Mono" },
        { "OutputChannelConfigSelect", "Binaural(QSB)" },
        { "DistanceGainAttSelectView", "Linear" },
        { "DistanceEqGainAttSelectView", "Off" },
    };

    for (const auto& selector : selectors)
        EXPECT_EQ (dynamic_cast<ComboBoxView&> (*create (*editor, selector.typeName)).getComboBox().getText(), selector.text) << selector.typeName;

    // A plot shows its handles unless its own curve is Off.
    EXPECT_TRUE (dynamic_cast<DistanceAttPlotView&> (*create (*editor, "DistanceGainAttPlotView")).getStartHandle().isVisible());
    // The EQ curve was set to the value its selector shows as Off, so this plot hides its start
    // handle while the other plot shows it.
    EXPECT_FALSE (dynamic_cast<DistanceAttPlotView&> (*create (*editor, "DistanceEqGainAttPlotView")).getStartHandle().isVisible());
}

TEST_F (NativeViewRegistrations, aModalViewTakesTheEditorsOpenGLContext)
{
    const auto editor = open();
    const auto* modal = create (*editor, "ModalView");

    // The context belongs to the editor, not to the view: the modal must take it over as soon as
    // the script creates it.
    EXPECT_EQ (editor->openGLContext.getTargetComponent(), modal);
}

TEST_F (NativeViewRegistrations, noViewTakesTheKeyboardOnAClickNorUsesAKey)
{
    // Outside a value box being edited, the keys belong to the host: a view that wanted the
    // keyboard focus would take it on a click, and the plug-in's window the host's keys.
    juce::StringArray typeNames { "View", "Text", "CanvasView", "ComboBoxView", "Image", "ScrollView", "ScrollViewContentView" };

    // Every value view type is checked too, after the base types listed above.
    for (const auto& row : valueViews)
        typeNames.add (row.typeName);

    // The keys tried: space, return and escape, a digit and a minus sign, each of which a value
    // view could act on.
    const juce::KeyPress keys[] { juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::returnKey),
                                  juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress ('1'), juce::KeyPress ('-') };
    const auto editor = open();

    for (const auto& typeName : typeNames)
    {
        auto* view = create (*editor, typeName);
        ASSERT_NE (view, nullptr) << typeName;

        // A breadth-first walk over the view and all its descendants: children are appended to the
        // very array being walked.
        juce::Array<juce::Component*> components { view };

        // The size is re-read on each pass, so components appended inside the loop are visited
        // too; indexing rather than iterators keeps working after addArray reallocates.
        for (int i = 0; i < components.size(); ++i)
        {
            components.addArray (components[i]->getChildren());
            EXPECT_FALSE (components[i]->getWantsKeyboardFocus()) << typeName << ": a " << typeid (*components[i]).name();
        }

        // Only the view itself is asked to handle each key, and it must report every one as
        // unused.
        for (const auto& key : keys)
            EXPECT_FALSE (view->keyPressed (key)) << typeName << " used " << key.getTextDescription();
    }
}
