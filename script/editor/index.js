// The editor's application: it needs the editor's parameter natives before it
// renders anything, then lays out the window from native views. The bundle
// publishes the wrappers around the natives as its exports.
import React from 'react';
import { render } from '../src';
import { requireParameterNatives } from './parameters';
import App from './App';

export {
  beginParameterChangeGesture, endParameterChangeGesture, setParameterValueNotifyingHost, getParameterValue
} from './parameters';

requireParameterNatives();
render(<App />);
