// A drop-down list: "options" are { value, label } objects, "onChange" receives
// the picked value, which the application writes back to "value" to keep it.
module.exports = require('./nativeComponent')('ComboBoxView');
