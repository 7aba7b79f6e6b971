// The generic view, with the names of its "interceptClickEvents" modes and of
// the easings of "layoutAnimated".
var nativeComponent = require('./nativeComponent');

module.exports = Object.assign(nativeComponent('View'), {
  ClickEventModes: {
    disableClickEvents: 0, allowClickEvents: 1,
    allowClickEventsExcludingChildren: 2, allowClickEventsOnlyOnChildren: 3
  },
  EasingFunctions: { linear: 0, quadraticIn: 1, quadraticOut: 2, quadraticInOut: 3 }
});
