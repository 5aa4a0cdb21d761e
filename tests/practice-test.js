// SPDX-License-Identifier: MIT
// The page's practice (web/practice.js): the same set of exercises for the
// same number, each exercise of its kind as the tests' own exact reference
// (exact-float.js) stores it, and the reading and checking of answers.
//
// usage: node practice-test.js
'use strict';
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { loadModule, hex } = require('./shortest-check.js');
const { nearestBits, units } = require('./exact-float.js');

// A plain decimal's magnitude as num / den.
function fraction(text) {
  const [, whole, part = '', exponent = '0'] = /^-?(\d*)(?:\.(\d*))?(?:e([+-]?\d+))?$/.exec(text);
  const power = Number(exponent) - part.length;
  const digits = BigInt(whole + part);
  return power >= 0 ? [digits * 10n ** BigInt(power), 1n] : [digits, 10n ** BigInt(-power)];
}

// Where the text's value lies against the float it is stored as: 0
// exactly there, 1 below it (so rounded up), -1 above it; and twice the
// distance over the gap below.
function against(text) {
  const bits = nearestBits(text) & 0x7fffffff;
  const [num, den] = fraction(text);
  const here = units(bits) * den, value = num << 149n;
  return value === here ? 0 : value < here ? 1 : -1;
}
const halfway = (text) => {
  const bits = nearestBits(text) & 0x7fffffff;
  const [num, den] = fraction(text);
  const value = num << 149n;
  return [bits - 1, bits + 1].some((other) => other >= 0 && (units(bits) + units(other)) * den === 2n * value);
};

// What makes an exercise of each kind that kind, by the reference.
const isKind = {
  exact: (text) => against(text) === 0,
  repeating: (text) => against(text) !== 0 && /^-?\d+\.\d$/.test(text),
  'rounded-up': (text) => against(text) === 1 && !halfway(text),
  tie: (text) => halfway(text),
  subnormal: (text) => (nearestBits(text) & 0x7f800000) === 0 && (nearestBits(text) & 0x7fffff) !== 0,
  overflow: (text) => (nearestBits(text) & 0x7fffffff) === 0x7f800000,
};

test('a set is the same for its number, and each exercise is of its kind', async () => {
  const { exerciseSet, kinds, setLength } = await loadModule('practice.js');
  const { shortest } = await loadModule('exact.js');
  assert.deepEqual(exerciseSet(42), exerciseSet(42));
  assert.notDeepEqual(exerciseSet(42), exerciseSet(43));
  for (let set = 0; set < 300; set++) {
    const exercises = exerciseSet(set);
    assert.equal(exercises.length, setLength);
    exercises.forEach((exercise, i) => {
      assert.equal(exercise.kind, kinds[i % kinds.length]);
      if (exercise.kind === 'decode') {
        // Not a NaN nor an infinity, and a decimal answer gives its bits.
        assert.notEqual(exercise.decode & 0x7f800000, 0x7f800000, hex(exercise.decode));
        assert.equal(hex(nearestBits(shortest(exercise.decode))), hex(exercise.decode));
      } else {
        assert.ok(isKind[exercise.kind](exercise.store), set + ': ' + exercise.kind + ' ' + exercise.store);
      }
    });
  }
  // The kinds a teacher chose, in turn.
  assert.deepEqual(exerciseSet(7, ['tie', 'subnormal']).map((exercise) => exercise.kind),
    ['tie', 'subnormal', 'tie', 'subnormal', 'tie', 'subnormal', 'tie']);
});

test('the address names a set and its kinds', async () => {
  const { setOfAddress, kinds } = await loadModule('practice.js');
  assert.deepEqual(setOfAddress('#practice=42'), { set: 42, kinds });
  assert.deepEqual(setOfAddress('#practice=7&kinds=tie,subnormal'), { set: 7, kinds: ['tie', 'subnormal'] });
  assert.deepEqual(setOfAddress('#practice=7&kinds=nonsense'), { set: 7, kinds });
  for (const hash of ['', '#', '#practice=', '#practice=x', '#practice=1234567890', '#other=1'])
    assert.equal(setOfAddress(hash), null, hash);
});

test('an answer read from its fields or its digits, and checked field by field', async () => {
  const { answerBits, checkStore } = await loadModule('practice.js');
  // 13.625: 0 10000010 10110100000000000000000 = 415A0000.
  const fields = { sign: '0', exponent: '10000010', fraction: '1011010 0000000000000000' };
  assert.equal(hex(answerBits(fields)), '415A0000');
  assert.equal(hex(answerBits({ hex: '0x415a0000' })), '415A0000');
  assert.equal(answerBits({ ...fields, sign: '2' }), 'The sign is one bit, 0 or 1.');
  assert.equal(answerBits({ ...fields, exponent: '1000001' }), 'The exponent field is eight bits, 0 and 1.');
  assert.equal(answerBits({ ...fields, fraction: '101' }), 'The fraction field is 23 bits, 0 and 1.');
  assert.equal(answerBits({ hex: '415A000' }), 'The hexadecimal answer is eight digits, 0-9 and A-F.');
  assert.equal(checkStore(0x415A0000, 0x415A0000), null);
  assert.deepEqual(checkStore(0xC15A0000, 0x415A0000), { fields: ['sign'], step: 'the sign (step 1)' });
  assert.deepEqual(checkStore(0x41DA0000, 0x415A0000).fields, ['exponent']);
  // 0.1 cut, not rounded up: the last bit.
  assert.deepEqual(checkStore(0x3DCCCCCC, 0x3DCCCCCD), { fields: ['fraction'], step: 'the rounding (step 6): the last bit' });
  assert.deepEqual(checkStore(0x3D4CCCCD, 0x3DCCCCCD).fields, ['exponent']);
  assert.equal(checkStore(0x3DCCCC00, 0x3DCCCCCD).step, 'the fraction\'s bits (steps 2 to 4)');
});
