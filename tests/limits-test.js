// SPDX-License-Identifier: MIT
// The page's limits, defined in web/limits.js alone, as the README and the
// manual give them; the build writes them into the page's own words.
//
// usage: node limits-test.js
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { loadModule } = require('./shortest-check.js');

const root = path.join(__dirname, '..');
const read = (name) => fs.readFileSync(path.join(root, name), 'utf8').replace(/\s+/g, ' ');

test('the README and the manual give the limits that the page has', async () => {
  const limits = await loadModule('limits.js');
  const figure = (name) => limits[name].toLocaleString('en');
  const readme = read('README.md'), manual = read('float-inspector.1');
  for (const words of ['keeps ' + figure('scrollbackLines') + ' lines', 'saves the latest ' + figure('savedLines')])
    assert.ok(readme.includes(words), 'README.md: ' + words);
  for (const words of ['keeps ' + figure('scrollbackLines') + ' lines, the latest ' + figure('listedReports') + ' reports',
    'the latest ' + figure('savedLines') + ' of them', 'the latest ' + figure('listedReports') + ', are a list',
    'at most ' + figure('longestLine') + ' characters', 'within \\(+-' + figure('widestExponent')])
    assert.ok(manual.includes(words), 'float-inspector.1: ' + words);
});
