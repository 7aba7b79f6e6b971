// Entry of the script side; the timers come first so that every later module
// finds them.
require('./timers');
require('./polyfills');

module.exports = {
  render: require('./Renderer').render,
  EventBridge: require('./EventBridge')
};
