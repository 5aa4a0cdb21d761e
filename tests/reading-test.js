// SPDX-License-Identifier: MIT
// The page's reading of a line (web/reading.js) held to the program's: on
// thousands of random troublesome lines, and on each line of the table of
// typed cases (typed-cases.txt), what the module says the program
// read of each line (the texts it took as numbers, the text it could not
// read) against the reports that the build for Node.js gave for it, each
// number's report the bits that tests/exact-float.js works out for its
// text; and for each line of one plain decimal number, the bits that the
// number line's placement (web/exact.js) stores.
//
// usage: node reading-test.js COMMAND...   (the program, e.g. node PROGRAM.js)
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { loadModule: load, bitsRead, hex, random } = require('./shortest-check.js');
const { nearestBits } = require('./exact-float.js');

const command = process.argv.slice(2);

// A random line of what a C library takes of a text that is a number only
// in part: digits, points, signs, exponents, 0x, the letters of infinities
// and NaNs, parentheses, other letters, each white-space byte but a line
// end, NUL. Its digits are 0, 1, 5 and 9 and its letters a and f, of which
// no number has the bits of 2.75 (11 × 2^-2, whose decimal digits hold a 7
// and whose hexadecimal ones a 2, 6, 8, B or C), the line after it.
const parts = ['0', '1', '5', '9', '00', '19', '.', '..', '-', '+', 'e', 'E', 'e-', 'E+', 'e5', 'x', 'X',
  '0x', '0X', 'p', 'P', 'p-', 'p9', 'a', 'f', 'F', 'i', 'n', 'N', 'inf', 'INF', 'infinity', 'infin', 'nan',
  'NaN', 'nan(', '(', ')', '_', ',', 'z', ' ', ' ', '\t', '\v', '\f', '\0'];
const marker = { line: '2.75', bits: 0x40300000 };


function randomLine(pick) {
  let line = '';
  for (let count = 1 + pick(8); count > 0; count--)
    line += parts[pick(parts.length)];
  return line;
}

// A plain decimal number, any digits, with white space of any kind about
// it: up to 40 digits and an exponent within 60 either way.
function randomDecimal(pick) {
  const digits = (count) => Array.from({ length: count }, () => pick(10)).join('');
  const blank = () => [' ', '\t', '\v', '\f', ''][pick(5)];
  let number = ['', '-', '+'][pick(3)] + digits(pick(20)) + (pick(2) ? '.' + digits(pick(20)) : '');
  if (!/\d/.test(number))
    number += '0';
  if (pick(2))
    number += 'e' + (pick(2) ? '-' : '') + pick(60);
  return blank() + number + blank();
}

// The lines of the inputs of typed-cases.txt, as the page hands them
// over: each input that is text (UTF-8) cut at its line ends.
function typedCaseLines() {
  const lines = [];
  const decoder = new TextDecoder('utf-8', { fatal: true });
  for (const line of fs.readFileSync(path.join(__dirname, 'typed-cases.txt'), 'latin1').split('\n')) {
    if (!line || line.startsWith('#') || line.startsWith('= ') || !line.includes(' '))
      continue;
    const escaped = line.slice(line.indexOf(' ') + 1);
    const bytes = escaped.replace(/\{(.)\*(\d+)\}/g, (_, c, n) => c.repeat(Number(n)))
      .replace(/\\(x[0-9A-F]{2}|.)/g, (_, e) => e[0] === 'x' ? String.fromCharCode(parseInt(e.slice(1), 16)) :
        { n: '\n', r: '\r', t: '\t', 0: '\0' }[e] || e);
    let text;
    try {
      text = decoder.decode(Buffer.from(bytes, 'latin1'));
    } catch {
      continue; // no text the page hands over gives these bytes
    }
    lines.push(...text.split(/\r\n|\r|\n/).filter((piece) => piece));
  }
  return lines;
}

// Hands LINES to the program, each after the marker's line and ended as a
// line may, LF, CR LF or CR alone, so that no line is at the start of the
// input; checks that what the page's reading says of each is what the
// program read of it. Gives the count of lines of one plain decimal number.
async function expectReadAsTheProgramReads(lines) {
  const { readLine, typedNumber, whyNoError } = await load('reading.js');
  const { placement } = await load('exact.js');
  const endings = ['\n', '\r\n', '\r'];
  const bits = await bitsRead(command, [marker.line].concat(lines.map((line, i) => line + endings[i % 3] + marker.line)));
  const reports = [];
  for (const report of bits)
    if (report === marker.bits)
      reports.push([]);
    else
      reports[reports.length - 1].push(report);
  assert.equal(reports.length, lines.length + 1, 'one marker for each line, and one before them');
  let plain = 0;
  lines.forEach((line, i) => {
    const { numbers, unread } = readLine(line);
    const what = JSON.stringify(line.length > 80 ? line.slice(0, 80) + '...' : line) + ': ' +
      reports[i].map(hex).join(' ');
    const expected = numbers.map(nearestBits).concat(unread === null ? [] : [0]);
    assert.deepEqual(reports[i].map(hex), expected.map(hex), what);
    if (unread !== null)
      assert.equal(whyNoError(line, 0), 'none: nothing was read', what);
    const typed = typedNumber(line);
    if (typed) {
      plain++;
      assert.equal(hex(placement(...typed).stored), hex(reports[i][0]), what);
    }
  });
  return plain;
}

test('what the page says the program reads of a line is what it read', async () => {
  const pick = random(20270105);
  const lines = Array.from({ length: 6000 }, (_, i) => i % 4 ? randomLine(pick) : randomDecimal(pick));
  const plain = await expectReadAsTheProgramReads(lines);
  assert.ok(plain >= 1500, plain + ' lines of one plain decimal number');
});

test('what the page says the program reads of each line of the table of typed cases is what it read', async () => {
  const lines = typedCaseLines();
  assert.ok(lines.length >= 100, lines.length + ' lines');
  const plain = await expectReadAsTheProgramReads(lines);
  assert.ok(plain >= 40, plain + ' lines of one plain decimal number');
});

test('a line of one decimal number and white space of any kind is worked out', async () => {
  const { typedNumber, whyNoError } = await load('reading.js');
  for (const line of ['\f0.5', '0.5\v', ' \t0.5 '])
    assert.deepEqual(typedNumber(line), [5n, -1, false], JSON.stringify(line));
  // Minus zero keeps its sign, which a BigInt cannot.
  assert.deepEqual(typedNumber('-0.0'), [0n, -1, true]);
  assert.equal(whyNoError('1 0.5', 0x3F000000), 'not worked out: the line holds more than one number');
});
