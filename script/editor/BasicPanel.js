// The panel of the basic layout: meters, configuration selectors and master gain
// around the two pan areas, with the position knobs and labels below.
import React from 'react';
import {
  View, InputLevelMeterView, InputChannelConfigSelect, RightPanAreaView, MasterGainSliderView,
  OutputLevelMeterView, GenericLabelView, OutputChannelConfigSelect, AdvancedModeSwitch,
  AzimuthKnobView, AzimuthLabelView, ElevationKnobView, ElevationLabelView, RadiusKnobView, RadiusLabelView
} from './elements';
import { knobCell, pinkPicker, pinkText, sphericalPositionLabel, xyzLabel } from './styles';
import AboutSwitcher from './AboutSwitcher';

const sphericalPositionKnobs = [
  { margin: '12.3%', Knob: AzimuthKnobView, Label: AzimuthLabelView, start: '-180', end: '180' },
  { margin: '21.75%', Knob: ElevationKnobView, Label: ElevationLabelView, start: '90', end: '90' },
  { margin: '21.75%', Knob: RadiusKnobView, Label: RadiusLabelView, start: '-150', end: '150' }
];

const positionLabels = [
  { paramId: 'Panner3D_X', margin: '21%' },
  { paramId: 'Panner3D_Y', margin: '14.5%' },
  { paramId: 'Panner3D_Z', margin: '15%' }
];

function TopRow() {
  return (
    <View height="73%">
      <View width="15%" flex-direction="column">
        <InputLevelMeterView drawMode="2" width="20%" height="48.6%"
                             margin-top="65%" margin-bottom="19%" margin-horizontal="44%" />
        <InputChannelConfigSelect {...pinkPicker} width="60%" height="5.5%"
                                  margin-vertical="19.2%" margin-horizontal="22%" />
      </View>
      <View width="35%" flex-direction="column">
        <AboutSwitcher />
      </View>
      <View width="35%">
        <RightPanAreaView aspect-ratio={1} margin-top="6.3%" margin-left="3%" margin-right="2%" />
      </View>
      <View width="15%" flex-direction="column">
        <View height="73%" align-items="flex-end">
          <MasterGainSliderView width="20%" height="70%" margin-left="20%" />
          <OutputLevelMeterView drawMode="2" width="20%" height="66%" margin-left="9%" margin-bottom="5%" />
        </View>
        <GenericLabelView paramId="MasterGain" {...pinkText} width="61%" height="4.5%"
                          margin-top="7%" margin-horizontal="17%" />
        <OutputChannelConfigSelect {...pinkPicker} width="61%" height="5.5%"
                                   margin-top="13.5%" margin-horizontal="17%" />
      </View>
    </View>
  );
}

function BottomRow() {
  return (
    <View flex-grow={1}>
      <View width="36.5%" margin-top="6.6%" margin-left="7%" align-items="center">
        {sphericalPositionKnobs.map(({ margin, Knob, Label, start, end }) => (
          <View key={Knob} {...knobCell} margin-left={margin}>
            <Knob {...sphericalPositionLabel} start={start} end={end} knobColor="pink" />
            <Label {...sphericalPositionLabel} />
          </View>
        ))}
      </View>
      <View width="40%" margin-top="6.9%" align-items="center">
        {positionLabels.map(({ paramId, margin }) => (
          <GenericLabelView key={paramId} {...xyzLabel} paramId={paramId} margin-left={margin} />
        ))}
      </View>
      <View width="16.5%" align-items="flex-end">
        <AdvancedModeSwitch width="45%" height="18.5%" margin-bottom="25%" margin-left="18%" />
      </View>
    </View>
  );
}

export default function BasicPanel({ height }) {
  return (
    <View refId="basicPanel" width="100%" height={height} flex-direction="column">
      <TopRow />
      <BottomRow />
    </View>
  );
}
