// Element type names: the generic views that only lay out or show text, and the
// editor's native views, which read and write the parameters themselves.
export const View = 'View';
export const Text = 'Text';

export const BackgroundImageView = 'BackgroundImageView';
export const AboutBGView = 'AboutBGView';
export const LeftPanAreaView = 'LeftPanAreaView';
export const RightPanAreaView = 'RightPanAreaView';
export const InputLevelMeterView = 'InputLevelMeterView';
export const OutputLevelMeterView = 'OutputLevelMeterView';
export const InputChannelConfigSelect = 'InputChannelConfigSelect';
export const OutputChannelConfigSelect = 'OutputChannelConfigSelect';
export const MasterGainSliderView = 'MasterGainSliderView';
export const TranscodingQualitySlider = 'TranscodingQualitySlider';
export const KnobView = 'KnobView';
export const AzimuthKnobView = 'AzimuthKnobView';
export const ElevationKnobView = 'ElevationKnobView';
export const RadiusKnobView = 'RadiusKnobView';
export const GenericLabelView = 'GenericLabelView';
export const RadianLabelView = 'RadianLabelView';
export const ScaleLabelView = 'ScaleLabelView';
export const AzimuthLabelView = 'AzimuthLabelView';
export const ElevationLabelView = 'ElevationLabelView';
export const RadiusLabelView = 'RadiusLabelView';
export const AdvancedModeSwitch = 'AdvancedModeSwitch';
export const DarkModeSwitch = 'DarkModeSwitch';
export const ScaleLinkSwitch = 'ScaleLinkSwitch';
export const DistanceAttLinkSwitch = 'DistanceAttLinkSwitch';
export const DistanceGainAttSelectView = 'DistanceGainAttSelectView';
export const DistanceEqGainAttSelectView = 'DistanceEqGainAttSelectView';
export const DistanceGainAttPlotView = 'DistanceGainAttPlotView';
export const DistanceEqGainAttPlotView = 'DistanceEqGainAttPlotView';
