// Components that render one native view type: their props become the view's
// properties, and a ref reaches the view's script-side instance.
var React = require('react');

function nativeComponent(type, checkProps) {
  var component = React.forwardRef(function (props, ref) {
    if (checkProps)
      checkProps(props);

    return React.createElement(type, Object.assign({}, props, { ref: ref }));
  });

  component.displayName = type;
  return component;
}

module.exports = nativeComponent;
