// SPDX-License-Identifier: MIT
// The page's exact arithmetic on single-precision floats, in BigInt, with
// no floating point: the exact value of a pattern of bits and its gaps to
// its neighbours, the shortest decimal text that is stored as it, the
// neighbours one step away, the pattern a person types as hexadecimal or
// binary digits, where a decimal falls between the two floats around it,
// and the error of storing it.

const sign = 0x80000000;
const largest = 0x7f7fffff; // the largest finite magnitude
const infinity = 0x7f800000;

// The magnitude of the bits p (sign bit clear, not a NaN), in units of
// 2^-149, the least subnormal; infinity's is 2^128, where the next binade
// would begin.
export function magnitude(p) {
  const e = p >>> 23;
  const f = BigInt(p & 0x7fffff);
  if (e === 0)
    return f;
  return (f + (1n << 23n)) << BigInt(e - 1);
}

// The text of d × 10^t, the way a person writes it: plain from 10^-7 up
// to below 10^21, beyond those with an exponent.
function written(d, t) {
  const digits = d.toString();
  const lead = t + digits.length - 1;
  if (lead < -7 || lead >= 21) {
    const rest = digits.length > 1 ? '.' + digits.slice(1) : '';
    return digits[0] + rest + 'e' + lead;
  }
  if (t >= 0)
    return digits + '0'.repeat(t);
  if (lead >= 0)
    return digits.slice(0, lead + 1) + '.' + digits.slice(lead + 1);
  return '0.' + '0'.repeat(-lead - 1) + digits;
}

// The integers d with d × 10^t between low × 2^q and high × 2^q, both
// taken or neither, as [first, last]; first > last where there is none.
// 10^t is 2^t × 5^t: the powers of two are shifts.
const five = [];
for (let k = 0n; k <= 60n; k++)
  five.push(5n ** k);
function between(low, high, q, t, ends) {
  const [a, b, n] = over(low, high, q, t);
  let first = a / n, last = b / n;
  if (!ends || first * n !== a)
    first++;
  if (!ends && last * n === b)
    last--;
  return [first, last];
}

// x × 2^q / 10^t and y × 2^q / 10^t as [x', y', n]: each over n.
function over(x, y, q, t) {
  let n = 1n;
  if (t < 0) {
    x *= five[-t];
    y *= five[-t];
  } else {
    n = five[t];
  }
  const s = BigInt(q - t);
  if (s >= 0n)
    return [x << s, y << s, n];
  return [x, y, n << -s];
}

// The shortest decimal text that a correct reader stores as the bits (an
// unsigned integer): the fewest significant digits, and among the texts of
// that length the one nearest the value (of two as near, the one whose
// last digit is even); `inf` and `-inf` for the infinities, `nan` for the
// one NaN that the page's C library gives for `nan`, null for any other.
export function shortest(bits) {
  bits >>>= 0;
  const negative = bits >= sign ? '-' : '';
  const p = bits & 0x7fffffff;
  if (p === infinity)
    return negative + 'inf';
  if (p > infinity)
    return bits === 0x7fc00000 ? 'nan' : null;
  if (p === 0)
    return negative + '0';
  // The value is 4m × 2^q; its midpoints to the neighbours are 4m ± 2,
  // but 4m − 1 below the first value of a binade, whose gap down is half.
  // A tie goes to the even pattern, so an even one keeps its midpoints.
  const e = p >>> 23;
  const m = (p & 0x7fffff) + (e === 0 ? 0 : 0x800000);
  const q = Math.max(e, 1) - 152;
  const x = BigInt(4 * m);
  const low = x - (m === 0x800000 && e > 1 ? 1n : 2n);
  const high = x + 2n;
  const ends = (m & 1) === 0;
  // About the power of ten of the gap, then the highest one that has a
  // text between the midpoints.
  let t = Math.floor((q + 2) * Math.LOG10E * Math.LN2);
  let range = between(low, high, q, t, ends);
  while (range[0] > range[1])
    range = between(low, high, q, --t, ends);
  for (;;) {
    const next = between(low, high, q, t + 1, ends);
    if (next[0] > next[1])
      break;
    range = next;
    t++;
  }
  // The nearest of them: the value over 10^t, rounded, half to even.
  const [a, , n] = over(x, x, q, t);
  let nearest = a / n;
  const rest = (a - nearest * n) * 2n;
  if (rest > n || (rest === n && (nearest & 1n) === 1n))
    nearest++;
  const d = nearest < range[0] ? range[0] : nearest > range[1] ? range[1] : nearest;
  return negative + written(d, t);
}

// The pattern of the next value up (IEEE 754's nextUp): from either zero
// the least subnormal, from the largest finite value infinity, from
// infinity none; null where there is none, and for a NaN.
export function nextUp(bits) {
  bits >>>= 0;
  const p = bits & 0x7fffffff;
  if (p > infinity || bits === infinity)
    return null;
  if (p === 0)
    return 1;
  return bits < sign ? bits + 1 : bits - 1;
}

// The next value down (nextDown), the mirror of nextUp.
export function nextDown(bits) {
  const up = nextUp((bits ^ sign) >>> 0);
  return up === null ? null : (up ^ sign) >>> 0;
}

// The pattern with its exponent field one more (step 1) or one less (−1),
// which doubles or halves a normal value; null where there is no such
// field (below zero's, above infinity's) or where it would give a NaN.
export function exponentStep(bits, step) {
  bits >>>= 0;
  const e = (bits >>> 23 & 0xff) + step;
  const f = bits & 0x7fffff;
  if (e < 0 || e > 255 || (e === 255 && f !== 0))
    return null;
  return ((bits & 0x807fffff) | e << 23) >>> 0;
}

// The bits of a text of eight hexadecimal digits, with or without 0x, or
// of 32 binary digits, blanks and underscores between them left out; null
// for any other text.
export function patternOf(text) {
  const digits = String(text).replace(/[\s_]/g, '');
  if (/^(0[xX])?[0-9a-fA-F]{8}$/.test(digits))
    return parseInt(digits.slice(-8), 16) >>> 0;
  if (/^[01]{32}$/.test(digits))
    return parseInt(digits, 2) >>> 0;
  return null;
}

// Where the number digits × 10^exponent (digits a BigInt, and `negative`
// its sign, which a zero keeps) falls between the two floats around it, and which of them a correct reader stores:
// { left, right, stored } as patterns, left the lower value; `at`, its
// place from left (0) to right (1), a Number; and why that one:
// 'exact', 'nearer', 'halfway' (the one whose last bit is 0), 'overflow'
// (beyond the largest finite value by half its gap or more, so
// infinity) or 'underflow' (below half the least subnormal, so zero);
// and `from` and `gap`, BigInts whose quotient is `at` exactly.
// Beyond the largest finite value right is infinity, placed where the next
// value would be, and `at` may be far above 1; a negative number's `at`
// then is below 0. An exact one has left, right and stored the same.
export function placement(digits, exponent, negative = digits < 0n) {
  const d = negative ? -digits : digits;
  // The number over 2^-149 is n / den.
  const n = exponent >= 0 ? d * 10n ** BigInt(exponent) << 149n : d << 149n;
  const den = exponent >= 0 ? 1n : 10n ** BigInt(-exponent);
  return placementOf(n, den, negative);
}

// The same of the number whose magnitude is n / den in units of 2^-149,
// negative or not.
export function placementOf(n, den, negative) {
  // The greatest finite magnitude at or below it.
  let low = 0, high = largest;
  while (low < high) {
    const middle = low + Math.ceil((high - low) / 2);
    if (magnitude(middle) * den <= n)
      low = middle;
    else
      high = middle - 1;
  }
  const s = negative ? sign : 0;
  const below = magnitude(low) * den;
  if (below === n)
    return { left: (low | s) >>> 0, right: (low | s) >>> 0, at: 0, stored: (low | s) >>> 0, why: 'exact' };
  const gap = (magnitude(low + 1) - magnitude(low)) * den;
  const twice = (n - below) * 2n;
  const stored = twice < gap ? low : twice > gap ? low + 1 : low + (low & 1);
  let why = twice === gap ? 'halfway' : 'nearer';
  if (stored === infinity)
    why = 'overflow';
  else if (stored === 0 && twice < gap)
    why = 'underflow';
  // The place from the lower value, in millionths.
  const from = negative ? gap - (n - below) : n - below;
  const at = Number(from * 1000000n / gap) / 1000000;
  const [left, right] = negative ? [low + 1, low] : [low, low + 1];
  return { left: (left | s) >>> 0, right: (right | s) >>> 0, at, stored: (stored | s) >>> 0, why, from, gap };
}

const minus = '\u2212';

// A whole number with U+2212 for its minus, as the panel writes it.
export const signed = (k) => (k < 0 ? minus + -k : String(k));

// The bits as eight hexadecimal digits.
export const hexDigits = (bits) => (bits >>> 0).toString(16).toUpperCase().padStart(8, '0');

// n / 10^places as a plain decimal, every digit of it, a negative one with
// U+2212.
export function decimal(n, places) {
  const negative = n < 0n;
  let digits = (negative ? -n : n).toString();
  let text = digits;
  if (places > 0) {
    digits = digits.padStart(places + 1, '0');
    const whole = digits.slice(0, digits.length - places);
    const part = digits.slice(digits.length - places).replace(/0+$/, '');
    text = part ? whole + '.' + part : whole;
  }
  return (negative ? minus : '') + text;
}

// n / 2^149, exactly: n * 5^149 / 10^149.
function scaled(n) {
  return decimal(n * 5n ** 149n, 149);
}

// A gap, n / 2^149 with n a power of two, as 2^k = its decimal.
export function power(n) {
  const k = n.toString(2).length - 1 - 149;
  return '2^' + signed(k) + ' = ' + scaled(n);
}

// The exact value of the bits `bits` (not a NaN), every digit of it.
export function exactValue(bits) {
  const s = bits >>> 31, p = bits & 0x7fffffff;
  if (p === infinity)
    return (s ? minus : '+') + 'infinity';
  const here = magnitude(p);
  return (s && here === 0n ? minus : '') + scaled(s ? -here : here);
}

// The error of storing digits × 10^exponent as the finite bits `bits`:
// stored minus typed, as [error, places], the error over 10^places.
export function storingError(bits, digits, exponent) {
  const here = magnitude(bits & 0x7fffffff);
  const value = bits >>> 31 ? -here : here;
  if (exponent >= 0)
    return [value * 5n ** 149n - digits * 10n ** BigInt(exponent + 149), 149];
  return [value * 5n ** 149n * 10n ** BigInt(-exponent) - digits * 10n ** 149n, 149 - exponent];
}
