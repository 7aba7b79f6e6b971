// A react-reconciler host config that builds the native view tree through
// __TrellisNative__, in legacy synchronous mode.
var Reconciler = require('react-reconciler');
var Scheduler = require('scheduler');
var native = require('./native');
var instances = require('./ViewInstance');
var nativeValue = require('./SyntheticEvents').nativeValue;

var ViewInstance = instances.ViewInstance;
var RawTextInstance = instances.RawTextInstance;

var rootContext = { insideText: false };
var textContext = { insideText: true };

function noop() {}

function setProperty(instance, name, value) {
  native.setViewProperty(instance.id, name, nativeValue(instance, name, value));
}

function changedProps(oldProps, newProps) {
  var names = [];
  for (var name in newProps)
    if (name !== 'children' && newProps[name] !== oldProps[name])
      names.push(name);
  return names;
}

var hostConfig = {
  supportsMutation: true,
  supportsPersistence: false,
  supportsHydration: false,
  isPrimaryRenderer: true,

  now: Scheduler.unstable_now,
  setTimeout: function (fn, delay) { return setTimeout(fn, delay); },
  clearTimeout: function (id) { clearTimeout(id); },
  noTimeout: -1,

  getRootHostContext: function () { return rootContext; },
  getChildHostContext: function (parentContext, type) {
    return type === 'Text' ? textContext : rootContext;
  },
  getPublicInstance: function (instance) { return instance; },
  prepareForCommit: function () { return null; },
  resetAfterCommit: noop,
  shouldSetTextContent: function () { return false; },
  shouldDeprioritizeSubtree: function () { return false; },

  createInstance: function (type, props, rootContainer, hostContext) {
    if (hostContext.insideText)
      throw new Error('Nesting elements inside of <Text> is currently not supported.');

    var instance = new ViewInstance(native.createViewInstance(type), type, props);
    native.setViewProperty(instance.id, 'onMouseDown', noop);
    native.setViewProperty(instance.id, 'onMouseUp', noop);
    native.setViewProperty(instance.id, 'onMouseDrag', noop);

    for (var name in props)
      if (name !== 'children')
        setProperty(instance, name, props[name]);

    return instance;
  },
  createTextInstance: function (text, rootContainer, hostContext) {
    if (!hostContext.insideText)
      throw new Error('Raw text strings must be rendered within a <Text> element.');

    return new RawTextInstance(native.createTextViewInstance(text), text);
  },
  appendInitialChild: function (parent, child) { parent.appendChild(child); },
  finalizeInitialChildren: function () { return false; },

  // Always an update, possibly empty: the instance must see its current
  // props, whose handlers events bubble through.
  prepareUpdate: function (instance, type, oldProps, newProps) {
    return changedProps(oldProps, newProps);
  },
  commitUpdate: function (instance, names, type, oldProps, newProps) {
    instance.props = newProps;
    for (var i = 0; i < names.length; ++i)
      setProperty(instance, names[i], newProps[names[i]]);
  },
  commitTextUpdate: function (textInstance, oldText, newText) { textInstance.setText(newText); },
  commitMount: noop,
  resetTextContent: noop,

  appendChild: function (parent, child) { parent.appendChild(child); },
  appendChildToContainer: function (container, child) { container.appendChild(child); },
  insertBefore: function (parent, child, beforeChild) { parent.insertBefore(child, beforeChild); },
  insertInContainerBefore: function (container, child, beforeChild) { container.insertBefore(child, beforeChild); },
  removeChild: function (parent, child) { parent.removeChild(child); },
  removeChildFromContainer: function (container, child) { container.removeChild(child); }
};

var reconciler = Reconciler(hostConfig);
var rootContainer = null;
var rootFiber = null;

// Renders element into the native root view (legacy mode: updates are synchronous).
function render(element, callback) {
  if (rootContainer === null) {
    rootContainer = new ViewInstance(native.getRootInstanceId(), 'View', {});
    rootFiber = reconciler.createContainer(rootContainer, 0, false, null);
  }

  reconciler.updateContainer(element, rootFiber, null, callback);
}

module.exports = { render: render };
