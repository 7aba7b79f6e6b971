// Mouse and key handlers receive a synthetic event that bubbles from the view
// through its script-side ancestors until a handler calls stopPropagation().
var mouseHandlers = ['onmousedown', 'onmouseup', 'onmousedrag', 'onmouseclick'];
var keyHandlers = ['onkeydown', 'onkeyup', 'onkeypress'];

function SyntheticEvent(nativeEvent) {
  this.nativeEvent = nativeEvent;
  this.propagationStopped = false;
}

SyntheticEvent.prototype.stopPropagation = function () {
  this.propagationStopped = true;
};

function mouseEvent(e) {
  var event = new SyntheticEvent(e);
  event.x = e.x;
  event.y = e.y;
  event.screenX = e.screenX;
  event.screenY = e.screenY;
  event.clientX = e.x;
  event.clientY = e.y;
  return event;
}

function keyEvent(e) {
  var event = new SyntheticEvent(e);
  event.keyCode = e.keyCode;
  event.key = e.key;
  return event;
}

function eventFactoryFor(propName) {
  var name = propName.toLowerCase();
  if (mouseHandlers.indexOf(name) >= 0)
    return mouseEvent;
  if (keyHandlers.indexOf(name) >= 0)
    return keyEvent;
  return null;
}

function bubble(instance, propName, event) {
  for (var target = instance; target !== null && !event.propagationStopped; target = target.parent) {
    var handler = target.props && target.props[propName];
    if (typeof handler === 'function')
      handler(event);
  }
}

// The value that the native view receives for a property.
function nativeValue(instance, propName, value) {
  var makeEvent = eventFactoryFor(propName);
  if (makeEvent === null)
    return value;

  return function (e) {
    bubble(instance, propName, makeEvent(e || {}));
  };
}

module.exports = { nativeValue: nativeValue };
