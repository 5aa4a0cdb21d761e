// SPDX-License-Identifier: MIT
// The program's reading of a line, followed here for the panel: the texts
// it took as numbers, and the text it could not read, for which it stores
// 0 and drops the rest of the line. Its words are the text between white
// space; a plain decimal number it takes itself, any other text as the C
// library's scanf("%f") takes it, musl's in this page, which takes nothing
// where an exponent has no digits or an infinity's or a NaN's letters stop
// short. tests/reading-test.js holds it to the program.

import { longestLine, widestExponent } from './limits.js';

// A word: text up to white space as the program has it, that of the C
// locale: blank, \t, \n, \v, \f and \r.
const word = /[^ \t-\r]+/g;

// The length of the number that s begins with, or 0 where it begins with
// none.
function numberLength(s) {
  const sign = /^[+-]?/.exec(s)[0].length, t = s.slice(sign);
  let m, exponent;
  if ((m = /^0x([0-9a-f]*(?:\.[0-9a-f]*)?)/i.exec(t))) {
    if (!/[0-9a-f]/i.test(m[1]))
      return 0;
    exponent = /^p[+-]?\d*/i.exec(t.slice(m[0].length));
  } else if ((m = /^(?:\d+\.?\d*|\.\d+)/.exec(t))) {
    exponent = /^e[+-]?\d*/i.exec(t.slice(m[0].length));
  } else if ((m = /^inf/i.exec(t))) {
    if (/^infinity/i.test(t))
      return sign + 8;
    return /^infi/i.test(t) ? 0 : sign + 3;
  } else if ((m = /^nan/i.exec(t))) {
    if (t[3] !== '(')
      return sign + 3;
    const parenthesis = /^nan\([0-9a-z_]*\)/i.exec(t);
    return parenthesis ? sign + parenthesis[0].length : 0;
  } else {
    return 0;
  }
  if (exponent && !/\d/.test(exponent[0]))
    return 0;
  return sign + m[0].length + (exponent ? exponent[0].length : 0);
}

// How the program reads LINE, whose line end, if any, is white space:
// `numbers`, the texts it took as numbers, in order; `unread`, the text it
// could not read, from where its read began to the end of that word, or
// null where it read every word; `before`, the numbers of that word read
// before it, or ''.
export function readLine(line) {
  const numbers = [];
  for (const [whole] of String(line).matchAll(word)) {
    for (let text = whole, length; text; text = text.slice(length)) {
      length = numberLength(text);
      if (!length)
        return { numbers, unread: text, before: whole.slice(0, whole.length - text.length) };
      numbers.push(text.slice(0, length));
    }
  }
  return { numbers, unread: null, before: '' };
}

// A line that holds one plain decimal number and nothing else, within the
// limits above, as [digits, exponent, negative]: the number is digits ×
// 10^exponent, digits a BigInt, and `negative` its sign, which a zero
// keeps; null for any other line.
export function typedNumber(line) {
  line = String(line).replace(/\r?\n$/, '');
  const { numbers, unread } = readLine(line);
  if (line.length > longestLine || unread !== null || numbers.length !== 1)
    return null;
  const m = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(numbers[0]);
  if (!m)
    return null;
  const exponent = m[4] ? Number(m[4]) : 0;
  if (Math.abs(exponent) > widestExponent)
    return null;
  const fraction = m[3] || '';
  const digits = BigInt((m[2] || '0') + fraction);
  return [m[1] === '-' ? -digits : digits, exponent - fraction.length, m[1] === '-'];
}

// A line that holds one hexadecimal float and nothing else, within the
// limits above, as { whole, fraction, exponent, negative }: the digits
// before and after its point, as text, and its exponent of two; null for
// any other line.
export function typedHexadecimal(line) {
  line = String(line).replace(/\r?\n$/, '');
  const { numbers, unread } = readLine(line);
  if (line.length > longestLine || unread !== null || numbers.length !== 1)
    return null;
  const m = /^([+-]?)0x([0-9a-f]*)(?:\.([0-9a-f]*))?(?:p([+-]?\d+))?$/i.exec(numbers[0]);
  if (!m)
    return null;
  const exponent = m[4] ? Number(m[4]) : 0;
  if (Math.abs(exponent) > widestExponent)
    return null;
  return { whole: m[2], fraction: m[3] || '', exponent, negative: m[1] === '-' };
}

// Why the panel shows no error for LINE, whose report holds BITS: in a few
// words, for its row.
export function whyNoError(line, bits) {
  line = String(line).replace(/\r?\n$/, '');
  const { numbers, unread } = readLine(line);
  if (unread !== null)
    return 'none: nothing was read';
  if ((bits & 0x7f800000) === 0x7f800000)
    return numbers.some((text) => /^[+-]?[in]/i.test(text)) ? 'none: an infinity or a NaN was typed' :
      'none: beyond the largest finite value, infinity is stored';
  if (line.length > longestLine)
    return 'not worked out for more than ' + longestLine.toLocaleString('en') + ' characters';
  if (numbers.some((text) => /^[+-]?0x/i.test(text)))
    return 'not worked out for hexadecimal text';
  if (numbers.some((text) => Math.abs(Number((/e([+-]?\d+)$/i.exec(text) || [0, 0])[1])) > widestExponent))
    return 'not worked out for an exponent beyond \u00b1' + widestExponent;
  return 'not worked out: the line holds more than one number';
}
