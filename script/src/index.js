// The script side's interface for applications.
module.exports = {
  render: require('./Renderer').render,
  EventBridge: require('./EventBridge')
};
