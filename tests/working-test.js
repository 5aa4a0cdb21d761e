// SPDX-License-Identifier: MIT
// The page's conversion worked by hand (web/working.js): each step's
// figures on a table of hard cases, each figure worked out by hand here;
// and the bits its steps end in held to the build for Node.js's report of
// thousands of random texts.
//
// usage: node working-test.js COMMAND...   (the program, e.g. node PROGRAM.js)
'use strict';
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { loadModule, bitsRead, hex, random } = require('./shortest-check.js');

const command = process.argv.slice(2);

async function working() {
  const { stepsToStore, stepsBack, stepsAsText } = await loadModule('working.js');
  const { typedNumber, typedHexadecimal } = await loadModule('reading.js');
  return {
    // The steps of a line as text, and the bits they end in.
    store(line) {
      const typed = typedNumber(line) || typedHexadecimal(line);
      assert.ok(typed, 'a number the steps take: ' + line);
      const steps = stepsToStore(typed, line);
      return [stepsAsText(steps), steps[steps.length - 1].bits];
    },
    back: (bits) => stepsAsText(stepsBack(bits)),
  };
}

// Each text, the figures that its steps must show, and its bits. The
// figures: 13.625 = 8 + 4 + 1 + 1/2 + 1/8 = 1101.101 = 1.101101 × 2^3; 0.1
// doubled gives 0, 0, 0, 1, 1 and then 0.2 again, 0.0(0011); a third to 40
// digits is 0.0101..., 1.0101... × 2^-2, its bits after the 23 kept 1 and
// more; 2^24 + 1 is halfway between 2^24 and 2^24 + 2; 1 + 2^-24 is
// halfway between 1 and 1 + 2^-23; 2^128 - 2^103 is halfway between the
// largest float and the next power of two, 2^128; 2^-150 is half the least
// subnormal; 990 digits of 1/7, 0.(001) in binary, cut at 2^-26 with a 1
// after it; 0x1.8p3 = 1.1 × 2^3.
const tie = '1.000000059604644775390625';
const halfLeast = '7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46';
const pastLargest = '340282356779733661637539395458142568448';
const cases = [
  ['13.625', ['13 = 1101 in binary', '0.625 x 2   1.25   bit 1', 'the fraction is 0.101 in binary, exactly',
    'to the left by 3 places', '1.10110100000000000000000 x 2^3', '3 + 127 = 130 = 10000010',
    'kept: 10110100000000000000000. The first bit cut off is 0, and no later one is 1', 'stored exactly',
    '0100 0001 0101 1010 0000 0000 0000 0000 = 415A0000', 'signed integer 1096417280'], 0x415A0000],
  ['-13.625', ['is negative: the sign bit is 1', 'C15A0000', 'signed integer -1051066368'], 0xC15A0000],
  ['0.1', ['The whole part is 0', '0.8 x 2   1.6   bit 1', '0.0(0011)', 'to the right by 4 places',
    '-4 + 127 = 123 = 01111011', 'kept: 10011001100110011001100. The first bit cut off is 1, and a later one is 1',
    'rounded up', '01111011 10011001100110011001100 + 1 = 01111011 10011001100110011001101', '3DCCCCCD'], 0x3DCCCCCD],
  ['0.' + '3'.repeat(40), ['0.01010101010101010101010101... in binary', '-2 + 127 = 125',
    'kept: 01010101010101010101010. The first bit cut off is 1, and a later one is 1', 'rounded up', '3EAAAAAB'],
  0x3EAAAAAB],
  ['16777217', ['2^24 + 2^0', '1000000000000000000000001 in binary', 'There is no fraction',
    '24 + 127 = 151 = 10010111', 'The first bit cut off is 1, and no later one is 1', 'a tie',
    'the last bit kept is 0, so it is rounded down', '4B800000'], 0x4B800000],
  [tie, ['The first bit cut off is 1, and no later one is 1', 'a tie', 'rounded down', '3F800000'], 0x3F800000],
  [tie + '1', ['The first bit cut off is 1, and a later one is 1', 'rounded up', '3F800001'], 0x3F800001],
  ['1.000000059604644775390624', ['The first bit cut off is 0, and a later one is 1', 'rounded down', '3F800000'],
    0x3F800000],
  ['340282346638528859811704183484516925440', ['127 + 127 = 254 = 11111110', 'stored exactly', '7F7FFFFF'],
    0x7F7FFFFF],
  [pastLargest, ['1.11111111111111111111111 x 2^127', 'The first bit cut off is 1, and no later one is 1',
    'overflows, and infinity is stored', '7F800000'], 0x7F800000],
  [pastLargest.slice(0, -1) + '7', ['a later one is 1', 'rounded down', '7F7FFFFF'], 0x7F7FFFFF],
  [pastLargest + '.1', ['overflows', '7F800000'], 0x7F800000],
  ['1e39', ['2^129', '129 + 127 = 256, is beyond 254', 'overflows', '7F800000'], 0x7F800000],
  [halfLeast, ['The first 1 is 2^-150', 'A subnormal\'s exponent field is 00000000',
    'kept: 00000000000000000000000. The first bit cut off is 1, and no later one is 1', 'a tie',
    'rounded down. It underflows: zero is stored',
    '00000000'], 0],
  [halfLeast.replace('625e', '626e'), ['The first bit cut off is 1, and a later one is 1', 'rounded up',
    '00000000 00000000000000000000000 + 1 = 00000000 00000000000000000000001', '00000001'], 1],
  [halfLeast.replace('625e', '624e'), ['underflows, and zero', '00000000'], 0],
  ['1e-46', ['The first 1 is 2^-153', '0.0...0 (150 zeros)', 'underflows', '00000000'], 0],
  ['-1e-46', ['is negative: the sign bit is 1', 'underflows', '80000000'], 0x80000000],
  ['1e-40', ['The first 1 is 2^-133', '0.0...0 (132 zeros) 1', 'A subnormal', 'kept: 00000010001011011000010',
    '000116C2'], 0x000116C2],
  ['0.' + '142857'.repeat(165), ['-3 + 127 = 124', 'kept: 00100100100100100100100. The first bit cut off is 1, and ' +
    'a later one is 1', '3E124925'], 0x3E124925],
  ['0x1.8p3', ['Each hexadecimal digit is four bits', '0x1.8 = 0001.1000 in binary, times 2^3',
    '1.10000000000000000000000 x 2^3', '3 + 127 = 130', 'stored exactly', '41400000'], 0x41400000],
  ['0x1.000001p0', ['The first bit cut off is 1, and no later one is 1', 'a tie', 'rounded down', '3F800000'],
    0x3F800000],
  ['0X1.FFFFFFP127', ['overflows', '7F800000'], 0x7F800000],
  ['0', ['Zero has no 1 bit', '00000000'], 0],
  ['-0', ['is negative: the sign bit is 1', '80000000'], 0x80000000],
];

test('each step of the hard cases shows the figures worked out by hand', async () => {
  const { store } = await working();
  for (const [line, figures, bits] of cases) {
    const [text, stored] = store(line);
    const plain = text.replace(/\u00d7/g, 'x').replace(/\u2026/g, '...');
    for (const figure of figures)
      assert.ok(plain.includes(figure), line.slice(0, 40) + ': ' + figure + '\n' + plain);
    assert.equal(hex(stored), hex(bits), line.slice(0, 40));
  }
});

test('the way back from bits to their value', async () => {
  const { back } = await working();
  // 1.101101 = 1 + 1/2 + 1/8 + 1/16 + 1/64 = 1.703125; the least subnormal
  // 2^-149 = 2^-23 × 2^-126; 2^127 × 1.99999988079071044921875, the
  // largest float.
  for (const [bits, figures] of [
    [0xC15A0000, ['The sign bit is 1: negative', '1.10110100000000000000000 in binary, which is 1.703125',
      '130 - 127 = 3', '-1.703125 x 2^3 = -13.625, exactly']],
    [0x00000001, ['An exponent field of 0 is a subnormal', '0.00000000000000000000001 in binary, which is ' +
      '0.00000011920928955078125', '2^-126', '0.00000011920928955078125 x 2^-126 = 0.' +
      (5n ** 149n).toString().padStart(149, '0')]],
    [0x7F7FFFFF, ['1.99999988079071044921875', '254 - 127 = 127', '= 340282346638528859811704183484516925440, exactly']],
    [0xFF800000, ['minus infinity']],
  ]) {
    const plain = back(bits).replace(/\u00d7/g, 'x');
    for (const figure of figures)
      assert.ok(plain.includes(figure), hex(bits) + ': ' + figure + '\n' + plain);
  }
});


// Decimals of up to 60 digits and exponents across the whole range and
// past it, and hexadecimal floats of up to 12 digits.
function randomText(pick) {
  const digits = (count, base = 10) => Array.from({ length: count }, () => pick(base).toString(base)).join('');
  const sign = ['', '-', '+'][pick(3)];
  if (pick(4) === 0)
    return sign + '0x' + digits(1 + pick(6), 16) + (pick(2) ? '.' + digits(pick(7), 16) : '') +
      'p' + (pick(2) ? '-' : '') + pick(160);
  const whole = digits(pick(30)), fraction = digits(pick(30));
  const text = (whole || '0') + (fraction && pick(2) ? '.' + fraction : '');
  return sign + text + (pick(3) ? 'e' + (pick(2) ? '-' : '') + pick(60) : '');
}

test('the steps end in the bits the program stores, on random texts', async () => {
  const { store } = await working();
  const pick = random(20270105);
  const lines = Array.from({ length: 5000 }, () => randomText(pick));
  const reports = await bitsRead(command, lines);
  assert.equal(reports.length, lines.length);
  lines.forEach((line, i) => assert.equal(hex(store(line)[1]), hex(reports[i]), line));
});
