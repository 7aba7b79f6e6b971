// The advanced layout's lower panel: the rotation knobs, the scale knobs with
// their links between them, and the appearance switch.
import React from 'react';
import { View, ScaleLinkSwitch, DarkModeSwitch } from './elements';
import { rotationKnobCell } from './styles';
import { RadianKnob, ScaleKnob } from './KnobAndLabel';

const rotationKnobs = [
  { paramId: 'Panner3D_YAW', margin: '12.7%' },
  { paramId: 'Panner3D_PITCH', margin: '21%' },
  { paramId: 'Panner3D_ROLL', margin: '21.75%' }
];

const rotationKnob = { color: 'FFFFE76A', 'background-color': '00000000', start: '-180', end: '180', knobColor: 'yellow' };
const scaleKnob = { color: 'FF95FF99', 'background-color': '00000000', start: '-135', end: '135', knobColor: 'green' };
const scaleCell = { width: '11.7%', 'aspect-ratio': 1 };
const scaleLink = { width: '6%', 'aspect-ratio': 1 };

function Rotation() {
  return (
    <View width="36.75%" height="50%" margin-top="6.75%" margin-left="7%">
      {rotationKnobs.map(({ paramId, margin }) => (
        <View key={paramId} {...rotationKnobCell} margin-left={margin}>
          <RadianKnob {...rotationKnob} paramId={paramId} />
        </View>
      ))}
    </View>
  );
}

function Scale() {
  return (
    <View width="33%" height="83%" margin-left="4.5%" flex-direction="column">
      <View width="100%" height="20%" margin-top="18%">
        <View {...scaleCell} margin-left="16.5%">
          <ScaleKnob {...scaleKnob} paramId="Width" />
        </View>
        <ScaleLinkSwitch {...scaleLink} paramId="DepthWidthLink" margin-top="2.7%" margin-left="19.1%" />
        <View {...scaleCell} margin-left="17.6%">
          <ScaleKnob {...scaleKnob} paramId="Depth" />
        </View>
      </View>
      <View width="100%" height="20%">
        <ScaleLinkSwitch {...scaleLink} paramId="WidthHeightLink" margin-top="2.75%" margin-left="34%" />
        <ScaleLinkSwitch {...scaleLink} paramId="HeightDepthLink" margin-top="2.75%" margin-left="20.3%" />
      </View>
      <View width="100%" height="22%">
        <View {...scaleCell} margin-top="0.86%" margin-left="44.2%">
          <ScaleKnob {...scaleKnob} paramId="Height" />
        </View>
      </View>
    </View>
  );
}

export default function RotationScalePanel({ height }) {
  return (
    <View refId="rotationScalePanel" height={height}>
      <Rotation />
      <Scale />
      <DarkModeSwitch width="5.6%" height="13%" margin-top="8.8%" margin-left="6.4%" />
    </View>
  );
}
