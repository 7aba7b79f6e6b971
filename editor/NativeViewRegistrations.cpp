/*
 * Lists the native view types the layout script can name, each with a function that builds its
 * view from the editor, and registers all of them with the root's view registry. Most names build
 * a plain trellis::View through standIn, and the rest build plugin views from the editor's
 * apvtsManager and, for the channel config selects, also from its processor. Each registered
 * factory returns the view together with a trellis::ShadowView made around it. Both are built only
 * when the registry calls the factory, not when it is registered.
 */
#include "editor/KelvaneAudioProcessorEditor.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/ChannelConfigSelect.h"
#include "editor/DistanceAttPlotView.h"
#include "editor/DistanceAttSelectView.h"
#include "editor/LeftPanAreaView.h"

namespace tessaline
{

namespace
{
    using ViewPointer = std::unique_ptr<trellis::View>;

    /** Makes a view from what the editor holds at the moment the script asks for it. */
    using MakeView = ViewPointer (*) (KelvaneAudioProcessorEditor&);

    /** A type whose native view is not built yet: a plain view under its name. */
    ViewPointer standIn (KelvaneAudioProcessorEditor&)   { return std::make_unique<trellis::View>(); }

    // One row of the table holds the script's type name and the factory for it. The lambdas in the
    // table capture nothing, so each converts to the plain function pointer MakeView.
    struct Registration
    {
        const char* typeName;
        MakeView makeView;
    };

    // The script's native view types, in the order they are registered.
    const Registration registrations[] {
        { "LeftPanAreaView",                [] (auto& e) -> ViewPointer { return std::make_unique<LeftPanAreaView> (e.apvtsManager); } },
        { "RightPanAreaView",               standIn },
        { "InputLevelMeterView",            standIn },
        { "MasterGainSliderView",           standIn },
        { "OutputLevelMeterView",           standIn },
        { "BackgroundImageView",            standIn },
        { "ModalView",                      standIn },
        { "KnobView",                       standIn },
        { "InputChannelConfigSelect",       [] (auto& e) -> ViewPointer { return std::make_unique<ChannelConfigSelect> (e.apvtsManager, e.processor, ChannelConfigSelect::Side::input); } },
        { "OutputChannelConfigSelect",      [] (auto& e) -> ViewPointer { return std::make_unique<ChannelConfigSelect> (e.apvtsManager, e.processor, ChannelConfigSelect::Side::output); } },
        { "GenericLabelView",               standIn },
        { "RadianLabelView",                standIn },
        { "AzimuthLabelView",               standIn },
        { "ElevationLabelView",             standIn },
        { "RadiusLabelView",                standIn },
        { "AdvancedModeSwitch",             standIn },
        { "AboutBGView",                    standIn },
        { "TranscodingQualitySlider",       standIn },
        { "DarkModeSwitch",                 standIn },
        { "AzimuthKnobView",                standIn },
        { "ElevationKnobView",              standIn },
        { "RadiusKnobView",                 standIn },
        { "DistanceGainAttPlotView",        [] (auto& e) -> ViewPointer { return std::make_unique<DistanceAttPlotView> (e.apvtsManager, false); } },
        { "DistanceGainAttSelectView",      [] (auto& e) -> ViewPointer { return std::make_unique<DistanceAttSelectView> (e.apvtsManager, ParameterIds::DistanceGainAttCurve()); } },
        { "DistanceEqGainAttPlotView",      [] (auto& e) -> ViewPointer { return std::make_unique<DistanceAttPlotView> (e.apvtsManager, true); } },
        { "DistanceEqGainAttSelectView",    [] (auto& e) -> ViewPointer { return std::make_unique<DistanceAttSelectView> (e.apvtsManager, ParameterIds::DistanceEqGainAttCurve()); } },
        { "ScaleLinkSwitch",                standIn },
        { "DistanceAttLinkSwitch",          standIn },
        { "ScaleLabelView",                 standIn },
    };
}

void KelvaneAudioProcessorEditor::registerNativeViews()
{
    for (const auto& registration : registrations)
    {
        // The closure copies the row's function pointer and captures this, so the editor's members
        // are read each time the registry builds a view, not at registration.
        root.getViewRegistry().registerViewType (registration.typeName, [this, makeView = registration.makeView]
        {
            auto view = makeView (*this);
            // The node takes the raw pointer before ownership moves into the pair. Moving a
            // unique_ptr keeps the same object, so the node's pointer stays valid while the pair's
            // view lives.
            auto node = std::make_unique<trellis::ShadowView> (view.get());
            // The explicit template arguments make the pair hold both unique_ptrs by value, the
            // view first and its node second.
            return std::make_pair<ViewPointer, std::unique_ptr<trellis::ShadowView>> (std::move (view), std::move (node));
        });
    }
}

} // namespace tessaline
