// SPDX-License-Identifier: MIT
// The page's modules as a newcomer meets them: each does nothing when it
// is imported, but web/page.js, which puts them together; and no module
// imports one that imports it back, by any way round.
//
// usage: node modules-test.js
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');
const bundle = require('../web/bundle.js');
const { loadModule } = require('./shortest-check.js');

const web = path.join(__dirname, '..', 'web');
const { imports } = bundle(path.join(web, 'page.js'));
const modules = Object.keys(imports).filter((file) => path.dirname(file) === web).map((file) => path.basename(file));

test('the page is made of its modules', () => {
  assert.ok(modules.length > 10 && modules.includes('page.js'), modules.join(' '));
});

// Under Node.js there is no document, window or xterm.js: a module that
// touched the page as it was imported would throw.
for (const name of modules.filter((name) => name !== 'page.js')) {
  test(name + ' does nothing when it is imported', async () => {
    await loadModule(name);
  });
}

test('no module imports one that imports it back', () => {
  const way = [];
  const done = new Set();
  function visit(file) {
    assert.ok(!way.includes(file), 'a circle: ' + way.concat(file).map((f) => path.basename(f)).join(' -> '));
    if (done.has(file))
      return;
    way.push(file);
    for (const imported of imports[file] || [])
      visit(imported);
    way.pop();
    done.add(file);
  }
  visit(path.join(web, 'page.js'));
});
