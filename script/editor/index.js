// The editor's application: it needs the editor's parameter natives before it
// renders anything, then lays out the window from native views.
import React from 'react';
import { render } from '../src';
import App from './App';

const global = new Function('return this')();

['beginParameterChangeGesture', 'endParameterChangeGesture',
 'setParameterValueNotifyingHost', 'getParameterValue'].forEach(name => {
  if (!Object.prototype.hasOwnProperty.call(global, name))
    throw new Error('Native method is not registered: ' + name);
});

render(<App />);
