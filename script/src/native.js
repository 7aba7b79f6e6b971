// The native rendering bridge, read once when the modules load.
module.exports = require('./global').__TrellisNative__;
