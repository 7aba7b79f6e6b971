/*
 * Timers for an engine that has none.
 *
 * Installs the globals setTimeout(fn, delay, ...args), clearTimeout(id),
 * setInterval(fn, delay, ...args) and clearInterval(id). They only queue: no
 * callback runs until the native side drains the queue.
 *
 * Contract with the native side:
 * - The global object __TrellisTimers__ has one method, drain(report).
 * - drain() runs, earliest due first (in the order of creation among equal due
 *   times), every timer that is due (by Date.now()) when drain() is called.
 *   Timers that those callbacks add or re-arm wait for the next drain. A
 *   timeout runs once and is then forgotten; an interval is re-armed `delay`
 *   milliseconds after it ran. A callback that throws does not stop the
 *   others: its error goes to report(text), the text being the error's stack
 *   trace, or to console.error when drain() is called without a function.
 *   drain() itself never throws because of a callback.
 * - drain() returns the number of milliseconds until the earliest pending
 *   timer is due (0 when one is due already), or -1 when none is pending.
 *   A delay beyond the native timer's range (2^31 - 1 ms, about 24.8 days;
 *   Infinity included) is never due: such a timer only waits to be cleared.
 * - The native side (trellis::ScriptTimerPump) calls drain() after each call
 *   into the script that may have queued a timer (evaluating the bundle,
 *   dispatching an event, calling a view's event function) and again when the
 *   returned delay has passed. It never calls drain() from inside a timer
 *   callback.
 */
var global = require('./global');

var pending = {};
var nextId = 1;
var maxDelay = 2147483647;

function toDelay(delay) {
  var ms = Number(delay);
  if (ms > maxDelay)
    return Infinity;
  return ms > 0 ? ms : 0;
}

function addTimer(fn, delay, args, repeats) {
  if (typeof fn !== 'function')
    throw new TypeError('Timer callback must be a function.');

  var id = nextId++;
  pending[id] = {
    id: id,
    fn: fn,
    args: Array.prototype.slice.call(args, 2),
    delay: toDelay(delay),
    due: Date.now() + toDelay(delay),
    repeats: repeats
  };
  return id;
}

function removeTimer(id) {
  delete pending[id];
}

function byDueTime(a, b) {
  return a.due !== b.due ? a.due - b.due : a.id - b.id;
}

function dueTimers(now) {
  var due = [];
  for (var id in pending)
    if (pending[id].due <= now)
      due.push(pending[id]);
  return due.sort(byDueTime);
}

function describe(error) {
  try {
    return error instanceof Error && error.stack ? String(error.stack) : String(error);
  } catch (e) {
    return 'A timer callback threw a value without a text.';
  }
}

function run(timer, reportError) {
  if (timer.repeats)
    timer.due = Date.now() + timer.delay;
  else
    removeTimer(timer.id);

  try {
    timer.fn.apply(undefined, timer.args);
  } catch (e) {
    reportError(e);
  }
}

function millisecondsToNext() {
  var next = -1;
  for (var id in pending)
    if (isFinite(pending[id].due) && (next < 0 || pending[id].due < next))
      next = pending[id].due;
  return next < 0 ? -1 : Math.max(0, next - Date.now());
}

function drain(report) {
  var reportError = typeof report === 'function'
    ? function (e) { report(describe(e)); }
    : function (e) { console.error(e); };

  var due = dueTimers(Date.now());
  for (var i = 0; i < due.length; ++i)
    if (pending[due[i].id] === due[i])
      run(due[i], reportError);
  return millisecondsToNext();
}

global.setTimeout = function (fn, delay) { return addTimer(fn, delay, arguments, false); };
global.setInterval = function (fn, delay) { return addTimer(fn, delay, arguments, true); };
global.clearTimeout = removeTimer;
global.clearInterval = removeTimer;
global.__TrellisTimers__ = { drain: drain };
