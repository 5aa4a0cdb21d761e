// SPDX-License-Identifier: MIT
// The panel's shortest text of a pattern of bits (web/exact.js) on the
// table of shortest-cases.txt, and on a stride of patterns through the
// program: each text is read back to its bits; no text of one digit fewer,
// above or below the value, is; and no text of as many digits that is read
// to them is nearer the value.
//
// usage: node shortest-test.js COMMAND...   (the program, e.g. node PROGRAM.js)
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { loadShortest, bitsRead, hex } = require('./shortest-check.js');
const { units } = require('./exact-float.js');

const command = process.argv.slice(2);
const stride = 214733; // a prime: every bit changes along it

// The table's rows, as [bits, text].
function table() {
  return fs.readFileSync(path.join(__dirname, 'shortest-cases.txt'), 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => line.split(/ +/))
    .map(([bits, text]) => [parseInt(bits, 16), text]);
}

test('the shortest text of each pattern in the table', async () => {
  const { shortest } = await loadShortest();
  for (const [bits, text] of table())
    assert.equal(shortest(bits), text, hex(bits));
});

// A decimal text as [digits, exponent], digits × 10^exponent, its last
// digit significant.
function parsed(text) {
  const [, whole, part = '', exponent = '0'] = /^(\d*)(?:\.(\d*))?(?:e(-?\d+))?$/.exec(text);
  const digits = (whole + part).replace(/^0+/, '');
  const significant = digits.replace(/0+$/, '') || '0';
  return [BigInt(significant), Number(exponent) - part.length + digits.length - significant.length];
}

// |d × 10^t − n / 2^149|, over a denominator that is the same for every d
// at that t.
function distance(d, t, n) {
  const difference = t >= 0 ? d * 10n ** BigInt(t) * (1n << 149n) - n
                            : d * (1n << 149n) - n * 10n ** BigInt(-t);
  return difference < 0n ? -difference : difference;
}

test('a stride of patterns through the program', async () => {
  const { shortest } = await loadShortest();
  const lines = [], checks = [];
  for (let bits = 12345; bits < 2 ** 32; bits += stride) {
    const p = bits & 0x7fffffff;
    if (p >= 0x7f800000)
      continue;
    const text = shortest(bits), sign = bits >>> 31 ? '-' : '';
    assert.ok(text.startsWith(sign), text);
    const [d, t] = parsed(text.slice(sign.length));
    const n = units(p);
    // The value's digits cut to one fewer than the text's, and one more
    // in the last of them: the two such texts nearest the value.
    const all = (n * 5n ** 149n).toString();
    const fewer = d.toString().length - 1;
    const shorter = [];
    if (fewer > 0 && p !== 0) {
      const cut = BigInt(all.slice(0, fewer)), x = all.length - fewer - 149;
      shorter.push(cut + 'e' + x, cut + 1n + 'e' + x);
    }
    const neighbours = [d - 1n, d + 1n].filter((m) => m > 0n);
    checks.push({ bits, text, first: lines.length, shorter: shorter.length, neighbours, t, d, n });
    lines.push(text, ...shorter.map((s) => sign + s), ...neighbours.map((m) => sign + m + 'e' + t));
  }
  const read = await bitsRead(command, lines);
  assert.equal(read.length, lines.length);
  assert.ok(checks.length > 19000, String(checks.length));
  for (const c of checks) {
    let at = c.first;
    assert.equal(hex(read[at++]), hex(c.bits), c.text);
    for (let i = 0; i < c.shorter; i++, at++)
      assert.notEqual(hex(read[at]), hex(c.bits), lines[at] + ' is shorter than ' + c.text);
    const near = distance(c.d, c.t, c.n);
    for (const m of c.neighbours) {
      const far = distance(m, c.t, c.n);
      if (read[at++] === c.bits)
        assert.ok(far > near || (far === near && (c.d & 1n) === 0n),
          lines[at - 1] + ' is nearer ' + hex(c.bits) + ' than ' + c.text);
    }
  }
});
