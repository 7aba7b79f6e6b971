// The script's global object; Duktape has no globalThis.
module.exports = new Function('return this')();
