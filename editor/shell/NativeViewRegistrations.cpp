/*
 * Maps each native view type name the script may ask for to a factory that builds the view from
 * the editor's members at the moment the script requests it. registerNativeViews hands every entry
 * to the root's view registry, which the editor does in prepareForBundle before each evaluation of
 * the bundle. Factories reach the editor through the captured this, so the registry must not make
 * views after the editor is gone.
 */
#include "editor/shell/KelvaneAudioProcessorEditor.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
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
#include "editor/values/KnobView.h"
#include "editor/panarea/LeftPanAreaView.h"
#include "editor/values/LevelMeterView.h"
#include "editor/values/MasterGainSliderView.h"
#include "editor/shell/ModalView.h"
#include "editor/values/RadianLabelView.h"
#include "editor/values/RadiusKnobView.h"
#include "editor/values/RadiusLabelView.h"
#include "editor/scene/RightPanAreaView.h"
#include "editor/values/ScaleLabelView.h"
#include "editor/values/ScaleLinkSwitch.h"
#include "editor/values/TranscodingQualitySlider.h"

namespace tessaline
{

namespace
{
    using ViewPointer = std::unique_ptr<trellis::View>;

    /** Makes a view from what the editor holds at the moment the script asks for it. */
    using MakeView = ViewPointer (*) (KelvaneAudioProcessorEditor&);

    /** A type whose native view is not built yet: a plain view under its name. */
    ViewPointer standIn (KelvaneAudioProcessorEditor&)   { return std::make_unique<trellis::View>(); }

    // For views whose constructor needs only the parameter manager.
    template <typename ViewType>
    ViewPointer withManager (KelvaneAudioProcessorEditor& editor)   { return std::make_unique<ViewType> (editor.apvtsManager); }

    // For views whose constructor needs only the processor's settings tree.
    template <typename ViewType>
    ViewPointer withSettings (KelvaneAudioProcessorEditor& editor)  { return std::make_unique<ViewType> (editor.processor.configState); }

    // The two meters differ only in the side they read; both get the processor by pointer and the
    // editor's on-screen state.
    ViewPointer inputMeter (KelvaneAudioProcessorEditor& editor)    { return std::make_unique<LevelMeterView> (&editor.processor, LevelMeterView::input, editor.onScreen); }
    ViewPointer outputMeter (KelvaneAudioProcessorEditor& editor)   { return std::make_unique<LevelMeterView> (&editor.processor, LevelMeterView::output, editor.onScreen); }
    ViewPointer aboutBackground (KelvaneAudioProcessorEditor&)      { return std::make_unique<AboutBGView>(); }

    // Making one detaches the editor's OpenGL context from whatever view held it and clears its
    // renderer, as ModalView's constructor shows.
    ViewPointer modal (KelvaneAudioProcessorEditor& editor)         { return std::make_unique<ModalView> (editor.processor.configState, editor.openGLContext); }

    // The processor goes in as the provider of preferred channel configs; the side picks both the
    // parameter and the list.
    ViewPointer inputConfigSelect (KelvaneAudioProcessorEditor& editor)
    {
        return std::make_unique<ChannelConfigSelect> (editor.apvtsManager, editor.processor, ChannelConfigSelect::Side::input);
    }

    ViewPointer outputConfigSelect (KelvaneAudioProcessorEditor& editor)
    {
        return std::make_unique<ChannelConfigSelect> (editor.apvtsManager, editor.processor, ChannelConfigSelect::Side::output);
    }

    // One view type serves both plots; only the flag tells the gain plot (false) from the eq plot
    // (true).
    ViewPointer gainPlot (KelvaneAudioProcessorEditor& editor)          { return std::make_unique<DistanceAttPlotView> (editor.apvtsManager, false); }
    ViewPointer eqPlot (KelvaneAudioProcessorEditor& editor)            { return std::make_unique<DistanceAttPlotView> (editor.apvtsManager, true); }

    // The curve parameter id alone decides which curve this select edits.
    ViewPointer gainCurveSelect (KelvaneAudioProcessorEditor& editor)
    {
        return std::make_unique<DistanceAttSelectView> (editor.apvtsManager, ParameterIds::DistanceGainAttCurve());
    }

    ViewPointer eqCurveSelect (KelvaneAudioProcessorEditor& editor)
    {
        return std::make_unique<DistanceAttSelectView> (editor.apvtsManager, ParameterIds::DistanceEqGainAttCurve());
    }

    // Needs the most of the editor: manager, settings tree, the shared OpenGL context and the
    // on-screen state.
    ViewPointer rightPanArea (KelvaneAudioProcessorEditor& editor)
    {
        return std::make_unique<RightPanAreaView> (editor.apvtsManager, editor.processor.configState, editor.openGLContext, editor.onScreen);
    }

    // A plain function pointer with no captures, so the whole table is a constant array built
    // once.
    struct Registration
    {
        const char* typeName;
        MakeView makeView;
    };

    // The script's native view types, in the order they are registered.
    const Registration registrations[] {
        { "LeftPanAreaView",                withManager<LeftPanAreaView> },
        { "RightPanAreaView",               rightPanArea },
        { "InputLevelMeterView",            inputMeter },
        { "MasterGainSliderView",           withManager<MasterGainSliderView> },
        { "OutputLevelMeterView",           outputMeter },
        { "BackgroundImageView",            withSettings<BackgroundImageView> },
        { "ModalView",                      modal },
        { "KnobView",                       withManager<KnobView> },
        { "InputChannelConfigSelect",       inputConfigSelect },
        { "OutputChannelConfigSelect",      outputConfigSelect },
        { "GenericLabelView",               withManager<GenericLabelView> },
        { "RadianLabelView",                withManager<RadianLabelView> },
        { "AzimuthLabelView",               withManager<AzimuthLabelView> },
        { "ElevationLabelView",             withManager<ElevationLabelView> },
        { "RadiusLabelView",                withManager<RadiusLabelView> },
        { "AdvancedModeSwitch",             withSettings<AdvancedModeSwitch> },
        { "AboutBGView",                    aboutBackground },
        { "TranscodingQualitySlider",       withManager<TranscodingQualitySlider> },
        { "DarkModeSwitch",                 withSettings<DarkModeSwitch> },
        { "AzimuthKnobView",                withManager<AzimuthKnobView> },
        { "ElevationKnobView",              withManager<ElevationKnobView> },
        { "RadiusKnobView",                 withManager<RadiusKnobView> },
        { "DistanceGainAttPlotView",        gainPlot },
        { "DistanceGainAttSelectView",      gainCurveSelect },
        { "DistanceEqGainAttPlotView",      eqPlot },
        { "DistanceEqGainAttSelectView",    eqCurveSelect },
        { "ScaleLinkSwitch",                withManager<ScaleLinkSwitch> },
        { "DistanceAttLinkSwitch",          withManager<DistanceAttLinkSwitch> },
        { "ScaleLabelView",                 withManager<ScaleLabelView> },
    };
}

// Registers every entry of the table, in table order, each under its name.
void KelvaneAudioProcessorEditor::registerNativeViews()
{
    for (const auto& registration : registrations)
    {
        // The factory captures only the editor and the function pointer, and runs once for each
        // element of that type the script creates, so each element gets a native view of its own.
        root.getViewRegistry().registerViewType (registration.typeName, [this, makeView = registration.makeView]
        {
            auto view = makeView (*this);
            // The shadow node is made from the raw pointer before the view is moved into the pair;
            // the registry receives ownership of both together.
            auto node = std::make_unique<trellis::ShadowView> (view.get());
            return std::make_pair<ViewPointer, std::unique_ptr<trellis::ShadowView>> (std::move (view), std::move (node));
        });
    }
}

} // namespace tessaline
