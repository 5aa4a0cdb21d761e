// SPDX-License-Identifier: MIT
// Practice: sets of exercises, each the same in every browser for the same
// set's number (a generator of its own, in whole numbers), and the check of
// an answer against the bits the program stored. Touches no page.
//
// An exercise is { kind, store } with the decimal text to store, or
// { kind, decode } with the bits to decode into a decimal value.
import { shortest, placement } from './exact.js';
import { typedNumber } from './reading.js';

// The kinds a teacher chooses from, in the order a set gives them.
export const kinds = ['exact', 'repeating', 'rounded-up', 'tie', 'subnormal', 'overflow', 'decode'];
export const kindNames = {
  exact: 'exact in binary', repeating: 'a fraction that repeats', 'rounded-up': 'rounded up', tie: 'a tie',
  subnormal: 'a subnormal', overflow: 'an overflow', decode: 'bits to decode',
};
export const setLength = 7;

// A generator of its own: the same numbers from the same seed in every
// engine. pick(n) gives a whole number from 0 to n - 1.
function generator(seed) {
  let state = (seed ^ 0x5eed) >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return Math.floor(state / 0x100000000 * n);
  };
}

const signOf = (pick) => (pick(3) === 0 ? '-' : '');
// The pattern above the text's value, where a correct reader stores that
// one, and it is not exact; else null.
const upper = (text) => {
  const place = placement(...typedNumber(text));
  return place.why === 'nearer' && place.stored === Math.max(place.left, place.right) >>> 0 ? place.stored : null;
};

const makers = {
  // A whole number and sixteenths: 13.625.
  exact(pick) {
    const sixteenths = 1 + pick(15);
    const fraction = String(sixteenths * 625).padStart(4, '0').replace(/0+$/, '');
    return signOf(pick) + (1 + pick(99)) + '.' + fraction;
  },
  // Tenths that are not halves: 0.1, 4.7.
  repeating(pick) {
    const tenths = [1, 2, 3, 4, 6, 7, 8, 9][pick(8)];
    return signOf(pick) + pick(20) + '.' + tenths;
  },
  // Three decimals whose float is the one above them.
  'rounded-up'(pick) {
    for (;;) {
      const text = pick(10) + '.' + String(1 + pick(999)).padStart(3, '0');
      if (upper(text) !== null)
        return signOf(pick) + text;
    }
  },
  // 2^24 and an odd number: halfway between two floats 2 apart.
  tie(pick) {
    return signOf(pick) + (16777217 + 2 * pick(1000));
  },
  // The shortest text of a subnormal pattern.
  subnormal(pick) {
    return signOf(pick) + shortest(1 + pick(0x7fffff));
  },
  // Beyond the largest float by more than half its gap: 3.41e38 to 9.99e38.
  overflow(pick) {
    const hundredths = 341 + pick(659);
    return signOf(pick) + Math.floor(hundredths / 100) + '.' + String(hundredths % 100).padStart(2, '0') + 'e38';
  },
};

// Bits of a normal value near 1 with a short fraction, to decode by hand.
function decodeBits(pick) {
  const sign = pick(3) === 0 ? 0x80000000 : 0;
  return (sign | (120 + pick(16)) << 23 | pick(256) << 15) >>> 0;
}

// The exercises of the set SET (a whole number), of the kinds CHOSEN.
export function exerciseSet(set, chosen = kinds) {
  const pick = generator(set);
  return Array.from({ length: setLength }, (_, i) => {
    const kind = chosen[i % chosen.length];
    return kind === 'decode' ? { kind, decode: decodeBits(pick) } : { kind, store: makers[kind](pick) };
  });
}

// The set and its kinds that the page's address names, as
// #practice=42 or #practice=42&kinds=tie,subnormal; null where it names
// none.
export function setOfAddress(hash) {
  const m = /^#practice=(\d{1,9})(?:&kinds=([a-z,-]+))?$/.exec(String(hash));
  if (!m)
    return null;
  const chosen = m[2] ? m[2].split(',').filter((kind) => kinds.includes(kind)) : kinds;
  return { set: Number(m[1]), kinds: chosen.length ? chosen : kinds };
}

// The bits an answer to a store exercise gives: the fields as the learner
// entered them, sign (0 or 1), exponent (8 binary digits) and fraction
// (23 binary digits), or eight hexadecimal digits; a message where they
// are not such.
export function answerBits({ sign, exponent, fraction, hex }) {
  const blank = (text) => String(text || '').replace(/[\s_]/g, '');
  if (blank(hex)) {
    const digits = blank(hex).replace(/^0x/i, '');
    return /^[0-9a-f]{8}$/i.test(digits) ? parseInt(digits, 16) >>> 0 :
      'The hexadecimal answer is eight digits, 0-9 and A-F.';
  }
  const [s, e, f] = [blank(sign), blank(exponent), blank(fraction)];
  if (!/^[01]$/.test(s))
    return 'The sign is one bit, 0 or 1.';
  if (!/^[01]{8}$/.test(e))
    return 'The exponent field is eight bits, 0 and 1.';
  if (!/^[01]{23}$/.test(f))
    return 'The fraction field is 23 bits, 0 and 1.';
  return parseInt(s + e + f, 2) >>> 0;
}

// What is wrong with the answer ANSWER to a store exercise, whose bits the
// program stored as STORED: null where it is right, else the fields that
// are wrong and the first step where the working went wrong.
export function checkStore(answer, stored) {
  if (answer === stored)
    return null;
  const fields = [];
  if ((answer ^ stored) >>> 31)
    fields.push('sign');
  if ((answer ^ stored) >>> 23 & 0xff)
    fields.push('exponent');
  if ((answer ^ stored) & 0x7fffff)
    fields.push('fraction');
  const steps = {
    sign: 'the sign (step 1)',
    exponent: 'the exponent field (steps 4 and 5): where the point moved, and the bias of 127',
    fraction: Math.abs((answer & 0x7fffff) - (stored & 0x7fffff)) === 1 && !fields.includes('exponent') ?
      'the rounding (step 6): the last bit' : 'the fraction\'s bits (steps 2 to 4)',
  };
  return { fields, step: steps[fields[0]] };
}
