// SPDX-License-Identifier: MIT
// The JavaScript's one style, checked by tests/run: ESLint's recommended
// rules, and const or let for every variable. page-library.js and
// node-library.js hold Emscripten's macros and follow its rules.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

const style = {
  ...js.configs.recommended.rules,
  'no-var': 'error',
  'prefer-const': 'error',
  'no-control-regex': 'off', // the terminal's escape sequences are control characters
};

module.exports = [
  { ignores: ['node_modules/', 'build*/', 'web/page-library.js', 'web/node-library.js'] },
  {
    // The page's modules, bundled by esbuild; xterm.js and the program are
    // the page's scripts before them.
    files: ['web/**/*.js'],
    ignores: ['web/assemble.js', 'web/bundle.js'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.browser, Terminal: 'readonly', FitAddon: 'readonly', startFloatInspector: 'readonly' },
    },
    rules: style,
  },
  {
    // Node.js's scripts: the build's, the tests', the benchmarks' and the
    // screenshot's, some of whose functions run in the page.
    files: ['web/assemble.js', 'web/bundle.js', 'tests/**/*.js', 'bench/**/*.js', 'docs/**/*.js',
      'eslint.config.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
    rules: style,
  },
];
