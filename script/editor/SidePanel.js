// The advanced layout's side panel: transcoding order, density and the two
// distance attenuations with their link.
import React from 'react';
import {
  View, TranscodingQualitySlider, DistanceGainAttSelectView, DistanceGainAttPlotView,
  DistanceAttLinkSwitch, DistanceEqGainAttSelectView, DistanceEqGainAttPlotView
} from './elements';
import { attenuationSelect, cyanPicker, pinkPicker } from './styles';
import { GenericKnob } from './KnobAndLabel';

const attenuationPlot = { width: '48.5%', 'aspect-ratio': 1.95, 'margin-top': '2.65%', 'margin-left': '-6.5%' };

export default function SidePanel({ width }) {
  return (
    <View refId="sidePanel" width={width} flex-direction="column" align-items="center">
      <TranscodingQualitySlider width="61%" height="5%" margin-top="43.5%" margin-left="-5%" />
      <View width="10.5%" aspect-ratio={1} margin-top="15.3%" margin-left="41.5%">
        <GenericKnob paramId="WChannelGain" color="FFD8A7FF" background-color="00000000"
                     start="-135" end="135" knobColor="purple" />
      </View>
      <DistanceGainAttSelectView {...attenuationSelect} margin-top="29%" {...pinkPicker} />
      <DistanceGainAttPlotView {...attenuationPlot} />
      <DistanceAttLinkSwitch width="7%" aspect-ratio={1} margin-top="10.5%" margin-left="-6.5%" />
      <DistanceEqGainAttSelectView {...attenuationSelect} margin-top="8.5%" {...cyanPicker} />
      <DistanceEqGainAttPlotView {...attenuationPlot} />
    </View>
  );
}
