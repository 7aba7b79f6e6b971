// A small application for the tests of the renderer: it builds a tree, shows a
// branch while the "isAdvanced" config state is true, updates text from a
// timer, counts mouse presses that bubble and shows the version it hears of
// through a listener that an effect registers. The tests reach React and the
// shared module itself through the global __TestRenderer__.
import React from 'react';
import * as Trellis from '../src';

const { render, EventBridge, View, Text } = Trellis;

// React runs effects from a timer, after the render that asked for them.
function Version() {
  const [version, setVersion] = React.useState('unknown');

  React.useEffect(() => {
    EventBridge.on('SET_VERSION', setVersion);
    return () => EventBridge.removeListener('SET_VERSION', setVersion);
  }, []);

  return <Text refId="version">{'version ' + version}</Text>;
}

class App extends React.Component {
  constructor(props) {
    super(props);
    this.state = { config: {}, status: 'waiting', outerPresses: 0, lastPress: '' };
    this.onConfigChange = this.onConfigChange.bind(this);
  }

  componentDidMount() {
    EventBridge.on('CONFIG_STATE_CHANGE', this.onConfigChange);
    this.timer = setTimeout(() => this.setState({ status: 'ready' }), 0);
  }

  componentWillUnmount() {
    EventBridge.removeListener('CONFIG_STATE_CHANGE', this.onConfigChange);
    clearTimeout(this.timer);
  }

  onConfigChange(key, value) {
    this.setState(state => ({ config: Object.assign({}, state.config, { [key]: value }) }));
  }

  render() {
    const advanced = this.state.config.isAdvanced === true;

    return (
      <View refId="outer" style={{ flexDirection: 'column' }}
            onMouseDown={() => this.setState(state => ({ outerPresses: state.outerPresses + 1 }))}>
        <Text refId="status">{this.state.status}</Text>
        <View refId="button"
              onMouseDown={e => {
                this.setState({ lastPress: e.x + ',' + e.y + ' ' + e.clientX + ',' + e.screenY });
                if (e.x > 50)
                  e.stopPropagation();
              }}>
          <Text>{'presses ' + this.state.outerPresses + ' at ' + this.state.lastPress}</Text>
        </View>
        {advanced ? <View refId="advanced"><Text>advanced</Text></View> : null}
        <View refId="footer" />
        <Version />
      </View>
    );
  }
}

render(<App />);

new Function('return this')().__TestRenderer__ = Object.assign({ React }, Trellis);
