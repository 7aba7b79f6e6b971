// The editor's parameter natives, checked before anything renders, and the
// script's wrappers around them, which refuse what no parameter could take.
import global from '../src/global';

export const parameterNatives = [
  'beginParameterChangeGesture',
  'endParameterChangeGesture',
  'setParameterValueNotifyingHost',
  'getParameterValue'
];

export function requireParameterNatives() {
  parameterNatives.forEach(name => {
    if (!Object.prototype.hasOwnProperty.call(global, name))
      throw new Error('Native method is not registered: ' + name);
  });
}

function checkParamId(paramId) {
  if (typeof paramId !== 'string' || paramId.length === 0)
    throw new Error('invalid paramId: ' + paramId);
}

function checkValue(value) {
  if (typeof value !== 'number' || !isFinite(value))
    throw new Error('invalid value: ' + value);
}

function wrap(name, check) {
  return function () {
    checkParamId(arguments[0]);
    if (check)
      check(arguments[1]);
    return global[name].apply(global, arguments);
  };
}

export const beginParameterChangeGesture = wrap('beginParameterChangeGesture');
export const endParameterChangeGesture = wrap('endParameterChangeGesture');
export const setParameterValueNotifyingHost = wrap('setParameterValueNotifyingHost', checkValue);
export const getParameterValue = wrap('getParameterValue');
