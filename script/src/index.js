// The script side's interface for applications.
var View = require('./View');
var Text = require('./Text');

module.exports = {
  render: require('./Renderer').render,
  EventBridge: require('./EventBridge'),
  View: View,
  Text: Text,
  Image: require('./Image'),
  ScrollView: require('./ScrollView'),
  Canvas: require('./Canvas'),
  Picker: require('./Picker'),
  ClickEventModes: View.ClickEventModes,
  EasingFunctions: View.EasingFunctions,
  FontStyleFlags: Text.FontStyleFlags,
  JustificationFlags: Text.JustificationFlags,
  WordWrap: Text.WordWrap
};
