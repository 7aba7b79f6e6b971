// The window: the background under the basic panel, and in the advanced size the
// rotation and scale panel below it and the side panel beside it. The only input
// is the settings the editor sends; the native views do all the rest.
import React from 'react';
import { EventBridge } from '../src';
import { View, BackgroundImageView } from './elements';
import { full, percent } from './styles';
import BasicPanel from './BasicPanel';
import RotationScalePanel from './RotationScalePanel';
import SidePanel from './SidePanel';

export default class App extends React.Component {
  constructor(props) {
    super(props);
    this.state = { config: {} };
    this.onConfigChange = this.onConfigChange.bind(this);
  }

  componentDidMount() {
    EventBridge.on('CONFIG_STATE_CHANGE', this.onConfigChange);
  }

  componentWillUnmount() {
    EventBridge.removeListener('CONFIG_STATE_CHANGE', this.onConfigChange);
  }

  onConfigChange(name, value) {
    this.setState(state => ({ config: { ...state.config, [name]: value } }));
  }

  // The panels keep their places in the tree in both sizes, so a size change only
  // resizes them and adds or removes the advanced ones.
  render() {
    const advanced = Boolean(this.state.config.isAdvanced);

    return (
      <View {...full} background-color="#ffbbbbbf">
        <BackgroundImageView {...full} position="absolute" />
        <View {...full}>
          <View refId="leftColumn" flex-direction="column" width={percent(advanced ? 73.22 : 100)} height="100%">
            <BasicPanel height={percent(advanced ? 70.95 : 92)} />
            {advanced ? <RotationScalePanel height={percent(29.05)} /> : null}
          </View>
          {advanced ? <SidePanel width={percent(26.78)} /> : null}
        </View>
      </View>
    );
  }
}
