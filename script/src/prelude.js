// Runs before every other module of a bundle (build.js puts it first): the
// timers and polyfills must exist before React's modules load.
require('./timers');
require('./polyfills');
