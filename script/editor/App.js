// The window: an opaque ground and the background view, following the
// appearance and size settings the editor sends.
import React from 'react';
import { EventBridge } from '../src';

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
    this.setState(state => ({ config: Object.assign({}, state.config, { [name]: value }) }));
  }

  render() {
    return (
      <View width="100%" height="100%" background-color="#ffbbbbbf">
        <BackgroundImageView position="absolute" width="100%" height="100%" />
      </View>
    );
  }
}

const View = 'View';
const BackgroundImageView = 'BackgroundImageView';
