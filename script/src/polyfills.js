// What React needs beyond Duktape's ES5.1 and its partial ES2015.
require('core-js/es/symbol');
require('core-js/es/map');
require('core-js/es/set');
require('core-js/es/weak-map');
require('core-js/es/promise');
require('core-js/es/object/assign');
