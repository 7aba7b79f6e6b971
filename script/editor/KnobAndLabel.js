// A knob under a label of the same square: the knob shows the value, the label
// shows it as text and does all the editing.
import React from 'react';
import { View, KnobView, GenericLabelView, RadianLabelView, ScaleLabelView } from './elements';
import { overlay, stack } from './styles';

function KnobAndLabel({ label: Label, ...props }) {
  return (
    <View {...stack}>
      <KnobView {...overlay} {...props} />
      <Label {...overlay} {...props} />
    </View>
  );
}

export const GenericKnob = props => <KnobAndLabel label={GenericLabelView} {...props} />;
export const RadianKnob = props => <KnobAndLabel label={RadianLabelView} {...props} />;
export const ScaleKnob = props => <KnobAndLabel label={ScaleLabelView} {...props} />;
