// The left pan area, or the about panel in its place, switched by a press on the
// logo of the background. The logo area keeps its place and identity either way,
// so the view pressed is never the one removed.
import React from 'react';
import { version } from '../package.json';
import { View, Text, AboutBGView, LeftPanAreaView } from './elements';
import { panArea } from './styles';

const aboutText = { color: 'FFE0E0E0', 'font-size': '13.0' };

const paragraphs = [
  ['\u00a9 Tessaline. All rights reserved.'],
  ['Binaural rendering from the KEMAR measurements',
   'by W. G. Gardner and K. D. Martin, MIT Media Lab'],
  ['Built with JUCE and the VST3 SDK, React,',
   'Duktape, Yoga and FFTW'],
  ['JUCE: Raw Material Software',
   'VST3 SDK: Steinberg Media Technologies',
   'React and Yoga: Meta Platforms',
   'Duktape: Sami Vaarala',
   'FFTW: Matteo Frigo and Steven G. Johnson']
];

function AboutPanel() {
  return (
    <View refId="aboutPanel" {...panArea}>
      <View width="100%" margin="5%" flex-direction="column">
        <View align-items="flex-end" height="10%" margin-bottom="5%">
          <Text color="FFE0E0E0" font-size="20.0">KLV</Text>
          <Text {...aboutText} margin-left="5%">Version {version}</Text>
        </View>
        {paragraphs.map((lines, index) => (
          <View key={index} margin-vertical="2.5%" flex-direction="column">
            {lines.map(line => <Text key={line} {...aboutText}>{line}</Text>)}
          </View>
        ))}
      </View>
    </View>
  );
}

export default class AboutSwitcher extends React.Component {
  constructor(props) {
    super(props);
    this.state = { showAbout: false };
    this.toggle = () => this.setState(state => ({ showAbout: !state.showAbout }));
  }

  render() {
    const showAbout = this.state.showAbout;

    return [
      showAbout ? null : <LeftPanAreaView key="panArea" {...panArea} />,
      showAbout ? <AboutBGView key="aboutBackground" {...panArea} position="absolute" /> : null,
      showAbout ? <AboutPanel key="aboutPanel" /> : null,
      <View key="logo" refId="logoArea" width="40%" height="8%" margin-top="3%" margin-left="4.5%"
            onMouseDown={this.toggle} />
    ];
  }
}
