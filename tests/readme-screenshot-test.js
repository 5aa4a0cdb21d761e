// SPDX-License-Identifier: MIT
// Runs docs/screenshot.js, which makes the README's screenshot from the
// real page, into a folder of the build, and checks the text that it saw
// there: the report of 0.1 and the panel's lines of it, Step by step
// among them. The PNG's bytes differ from machine to machine, and are not
// looked at.
//
// usage: node readme-screenshot-test.js PAGE.html OUT.png
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');

const [page, out] = process.argv.slice(2);
if (!page || !out) {
  console.error('usage: node readme-screenshot-test.js PAGE.html OUT.png');
  process.exit(2);
}
const seen = execFileSync('node', [path.join(__dirname, '..', 'docs', 'screenshot.js'), page, out],
  { encoding: 'utf8' }).split('\n');
const after = (term) => seen[seen.indexOf(term) + 1];

// 0.1 is stored as 13421773 / 2^27 (0x3DCCCCCD: exponent field 123, 2^-4,
// and 1.6 * 2^23 = 13421772.8 rounded up); 13421773 * 5^27 / 10^27.
const stored = '0.' + (13421773n * 5n ** 27n).toString().padStart(27, '0');
assert.deepEqual(seen.slice(0, 5), ['Number: 0.100000', 'As integer: 1036831949',
  'As hexadecimal = 3DCCCCCD', '', 'Enter your floatnumber (use . and NOT ,):']);
assert.equal(stored, '0.100000001490116119384765625');
assert.equal(after('Exact value stored'), stored);
// The error: 13421773 / 2^27 - 1 / 10 = (13421773 * 10 - 2^27) / (10 * 2^27)
// = 2 / 1342177280 = 1 / (5 * 2^27).
assert.equal(after('Error: stored minus typed'), '+0.' + (5n ** 26n).toString().padStart(27, '0'));
// The strip's bits, each a switch on a line of its own.
const bits = (term, count) => seen.slice(seen.indexOf(term) + 1, seen.indexOf(term) + 1 + count).join('');
assert.deepEqual([bits('Sign', 1), bits('Exponent', 8), bits('Fraction', 23)], ['0', '01111011', '10011001100110011001101']);
assert.equal(after('The text of fewest significant digits that is stored as these bits'), '0.1');
// Step by step, opened: 0.1 doubled gives 0.2, 0.4, 0.8, 1.6 and 1.2, and
// then 0.2 again: 0.0(0011).
assert.ok(seen.includes('Step by step: 0.1 stored by hand'), 'Step by step is not shown');
assert.ok(seen.some((line) => line.includes('In binary it is 0.0(0011)')), 'the repeating block is not shown');
console.log('docs/screenshot.js saw the report of 0.1 and its panel; the screenshot is ' + out);
