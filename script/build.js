// Bundles one entry to a single ES5 file that Duktape 2.7 can run:
// esbuild resolves and bundles the modules (JSX included) behind the prelude,
// Babel lowers the result to ES5 syntax. Usage: node build.js <entry> <output file> [global]
// publishes the entry's exports as the script global of that name.
'use strict';

const path = require('path');
const fs = require('fs');
const esbuild = require('esbuild');
const babel = require('@babel/core');

// Timers and polyfills, ahead of the entry and everything it imports.
const prelude = path.join(__dirname, 'src', 'prelude.js');

function bundle(entry, output, globalName) {
  const bundled = esbuild.buildSync({
    stdin: {
      contents: `require(${JSON.stringify(prelude)});\nmodule.exports = require(${JSON.stringify(entry)});\n`,
      resolveDir: __dirname,
      sourcefile: 'bundle-entry.js'
    },
    bundle: true,
    write: false,
    format: 'iife',
    globalName,
    platform: 'browser',
    // Object spread is left to Babel: esbuild's own helper needs
    // Object.getOwnPropertyDescriptors, which Duktape lacks.
    target: 'es2018',
    loader: { '.js': 'jsx' },
    jsx: 'transform',
    define: { 'process.env.NODE_ENV': '"production"' },
    legalComments: 'none',
    logLevel: 'warning'
  });

  const lowered = babel.transformSync(bundled.outputFiles[0].text, {
    babelrc: false,
    configFile: false,
    sourceType: 'script',
    compact: false,
    presets: [['@babel/preset-env', { forceAllTransforms: true, modules: false, loose: true }]]
  });

  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, lowered.code);
}

const [entry, output, globalName] = process.argv.slice(2);
if (!entry || !output) {
  console.error('usage: node build.js <entry> <output file> [global]');
  process.exit(2);
}
bundle(path.resolve(entry), path.resolve(output), globalName);
