// SPDX-License-Identifier: MIT
// The page's own scripts, the ES modules that ENTRY imports and itself, as
// one script, minified, for assemble.js to put in the page; with more of
// esbuild's options, as the browser test builds the panel's module alone.
// Gives { text, inputs, imports }: the script, the path of every module in
// it, and for each of those paths the paths of the modules it imports.
'use strict';
const esbuild = require('esbuild');
const path = require('path');

module.exports = function bundle(entry, more = {}) {
  const result = esbuild.buildSync({
    entryPoints: [path.resolve(entry)],
    absWorkingDir: path.dirname(path.resolve(entry)),
    bundle: true,
    format: 'iife',
    minify: true,
    target: 'es2021', // the syntax xterm.js needs as it is
    banner: { js: "'use strict';" }, // as modules are
    write: false,
    logLevel: 'silent',
    metafile: true,
    ...more,
  });
  if (result.warnings.length)
    throw new Error(esbuild.formatMessagesSync(result.warnings, { kind: 'warning' }).join(''));
  const where = (input) => path.resolve(path.dirname(path.resolve(entry)), input);
  const inputs = Object.keys(result.metafile.inputs).map(where);
  const imports = Object.fromEntries(Object.entries(result.metafile.inputs).map(([input, { imports }]) =>
    [where(input), imports.map((imported) => where(imported.path))]));
  return { text: result.outputFiles[0].text, inputs, imports };
};
