// Application events from the native side: __TrellisNative__.dispatchEvent(eventType, ...args)
// emits eventType with the remaining arguments on EventBridge.
var EventEmitter = require('events');
var global = require('./global');

var EventBridge = new EventEmitter();
EventBridge.setMaxListeners(30);

global.__TrellisNative__.dispatchEvent = function (eventType) {
  EventBridge.emit.apply(EventBridge, arguments);
};

module.exports = EventBridge;
