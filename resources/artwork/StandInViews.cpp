/*
 * Lets the editor's script application be laid out without the editor's native views. Each native
 * view type name gets a factory in the registry that makes a StandInView holding that name, paired
 * with a ShadowView node over it.
 */
#include "StandInViews.h"

namespace artwork
{

const juce::StringArray& nativeViewTypes()
{
    static const juce::StringArray types {
        "LeftPanAreaView", "RightPanAreaView", "InputLevelMeterView", "MasterGainSliderView", "OutputLevelMeterView",
        "BackgroundImageView", "ModalView", "KnobView", "InputChannelConfigSelect", "OutputChannelConfigSelect",
        "GenericLabelView", "RadianLabelView", "AzimuthLabelView", "ElevationLabelView", "RadiusLabelView",
        "AdvancedModeSwitch", "AboutBGView", "TranscodingQualitySlider", "DarkModeSwitch", "AzimuthKnobView",
        "ElevationKnobView", "RadiusKnobView", "DistanceGainAttPlotView", "DistanceGainAttSelectView",
        "DistanceEqGainAttPlotView", "DistanceEqGainAttSelectView", "ScaleLinkSwitch", "DistanceAttLinkSwitch",
        "ScaleLabelView",
    };

    return types;
}

const juce::StringArray& parameterNatives()
{
    static const juce::StringArray names { "beginParameterChangeGesture", "endParameterChangeGesture",
                                           "setParameterValueNotifyingHost", "getParameterValue" };
    return names;
}

void registerStandInViews (trellis::ViewRegistry& registry, std::function<void()> viewMade)
{
    for (const auto& type : nativeViewTypes())
        registry.registerViewType (type, [type, viewMade]
        {
            if (viewMade)
                viewMade();

            auto view = std::make_unique<StandInView> (type);
            // The node gets the view's raw pointer before the view is moved; moving a unique_ptr
            // leaves the object where it is, so the pointer still names the returned view.
            auto node = std::make_unique<trellis::ShadowView> (view.get());
            return std::make_pair<std::unique_ptr<trellis::View>, std::unique_ptr<trellis::ShadowView>> (std::move (view), std::move (node));
        });
}

} // namespace artwork
