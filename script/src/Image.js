// A picture from a data url holding a PNG, or from SVG text; "placement" takes
// the PlacementFlags.
var nativeComponent = require('./nativeComponent');

module.exports = Object.assign(nativeComponent('Image'), {
  PlacementFlags: {
    xLeft: 1, xRight: 2, xMid: 4, yTop: 8, yBottom: 16, yMid: 32, stretchToFit: 64, fillDestination: 128,
    onlyReduceInSize: 256, onlyIncreaseInSize: 512, doNotResize: 768, centred: 36
  }
});
