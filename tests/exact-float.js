// SPDX-License-Identifier: MIT
// The tests' own reference of how a text is stored: the bits of the float
// nearest to a decimal or hexadecimal number, ties to even, worked out
// with exact integers (BigInt), as rounding_test.cpp's nearest_float_bits
// is in C++; an infinity's and a NaN's letters as musl reads them, the one
// NaN it gives.
'use strict';

// The value of a finite pattern (sign bit clear) as n / 2^149; infinity's
// bits give 2^128.
function units(p) {
  const e = p >>> 23, f = BigInt(p & 0x7fffff);
  return e === 0 ? f : (f | 1n << 23n) << BigInt(e - 1);
}

// num / den, of a decimal or hexadecimal number's text without its sign.
function fraction(text) {
  const hex = /^0x([0-9a-f]*)(?:\.([0-9a-f]*))?(?:p([+-]?\d+))?$/i.exec(text);
  const decimal = /^(\d*)(?:\.(\d*))?(?:e([+-]?\d+))?$/i.exec(text);
  const [whole, part = '', exponent = '0'] = (hex || decimal).slice(1);
  const digits = BigInt((hex ? '0x' : '') + ((whole || '') + part || '0'));
  const [base, places] = hex ? [2n, 4 * part.length] : [10n, part.length];
  const power = BigInt(Number(exponent) - places);
  return power >= 0n ? [digits * base ** power, 1n] : [digits, base ** -power];
}

function nearestBits(text) {
  const sign = text.startsWith('-') ? 0x80000000 : 0;
  const t = text.replace(/^[+-]/, '');
  if (/^inf/i.test(t))
    return (sign | 0x7f800000) >>> 0;
  if (/^nan/i.test(t))
    return 0x7fc00000; // musl's, whatever the sign
  const [num, den] = fraction(t);
  const x = num << 149n; // the value over 2^-149 is x / den
  let low = 0, high = 0x7f800000; // units(low) * den <= x < units(high) * den
  while (high - low > 1) {
    const middle = low + Math.floor((high - low) / 2);
    if (units(middle) * den <= x)
      low = middle;
    else
      high = middle;
  }
  let bits = low;
  const twice = 2n * (x - units(low) * den), gap = (units(high) - units(low)) * den;
  if (twice > gap || (twice === gap && (low & 1) === 1))
    bits = high;
  return (bits | sign) >>> 0;
}

module.exports = { nearestBits, units };
