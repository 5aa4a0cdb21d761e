// SPDX-License-Identifier: MIT
// The conversion worked by hand, as a class works it: the steps from a
// decimal number, or a hexadecimal float, to the 32 bits stored; and from
// 32 bits back to the exact value they stand for. Exact arithmetic in
// BigInt, touching no page; where the number falls between two floats,
// the decision is the number line's (exact.js's placement).
//
// Each step is { title, lines, rows, after }: its lines, each a text or a
// list of pieces [text, field], where field is 'sign', 'exponent' or
// 'fraction' for bits and '' for other text; rows, the working as a table
// (each row a list of cells), or null; and the lines after the table, if
// any. The last step's `bits` are the pattern.
import { placementOf, exactValue, decimal, hexDigits as hex, signed } from './exact.js';

const minus = '\u2212';
const bitLength = (n) => (n === 0n ? 0 : n.toString(2).length);
const shownRows = 12; // rows of a working shown; the rest are said in a line

// A long decimal shortened to its first and last digits.
function short(text) {
  return text.length > 30 ? text.slice(0, 18) + '\u2026' + text.slice(-8) : text;
}

// The whole part W in binary: repeated division by 2, or for a long one
// the powers of two it is made of.
function wholeStep(whole, written) {
  const binary = whole.toString(2);
  if (whole === 0n)
    return { title: 'The whole part in binary', lines: ['The whole part is 0, which is 0 in binary.'], rows: null };
  if (binary.length <= 16) {
    const rows = [];
    for (let w = whole; w > 0n; w /= 2n)
      rows.push([w + ' \u00f7 2', String(w / 2n), 'remainder ' + (w % 2n)]);
    return {
      title: 'The whole part in binary',
      lines: ['The whole part, ' + written + ', by repeated division by 2; the remainders, read from the last up, ' +
        'are its bits:'],
      rows,
      after: [written + ' = ' + binary + ' in binary.'],
    };
  }
  const powers = [...binary].map((bit, i) => (bit === '1' ? binary.length - 1 - i : null)).filter((k) => k !== null);
  const named = powers.slice(0, 8).map((k) => '2^' + k).join(' + ') +
    (powers.length > 8 ? ' + \u2026 (' + (powers.length - 8) + ' more powers)' : '');
  return {
    title: 'The whole part in binary',
    lines: ['The whole part, ' + short(written) + ', is too long to divide by 2 row by row (' + binary.length +
      ' rows); it is made of the powers of two ' + named + ':', short(written) + ' = ' + binary + ' in binary.'],
    rows: null,
  };
}

// Bits after a point, a long run of zeros before them counted.
function ones(bits) {
  const zeros = /^0*/.exec(bits)[0].length;
  return zeros > 12 ? '0\u20260 (' + zeros + ' zeros)' + (bits.length > zeros ? ' ' + bits.slice(zeros) : '') : bits;
}

// The fraction fn / 10^places in binary, by repeated doubling, for `needed`
// bits at most: rows until it ends, or repeats, or has given those bits.
function fractionStep(fn, places, needed) {
  const den = 10n ** BigInt(places);
  const title = 'The fraction in binary';
  if (fn === 0n)
    return { title, lines: ['There is no fraction: the number is a whole one.'], rows: null };
  if (needed === 0)
    return { title, lines: ['The bits that the rounding needs are all in the whole part. The fraction, ' +
      short(decimal(fn, places)) + ', is not 0: it makes a bit cut off after them 1.'], rows: null };
  const rows = [], seen = new Map();
  let bits = '', repeat = -1, f = fn;
  while (bits.length < needed && f !== 0n) {
    if (seen.has(f)) {
      repeat = seen.get(f);
      break;
    }
    seen.set(f, bits.length);
    const twice = 2n * f, bit = twice >= den ? 1 : 0;
    if (rows.length < shownRows)
      rows.push([short(decimal(f, places)) + ' \u00d7 2', short(decimal(twice, places)), 'bit ' + bit]);
    bits += bit;
    f = twice - BigInt(bit) * den;
  }
  const lines = ['The fraction, ' + short(decimal(fn, places)) + ', by repeated doubling; the whole part of each ' +
    'product, 0 or 1, is the next bit, and the rest is doubled again:'];
  const after = [];
  if (bits.length > shownRows)
    after.push('The ' + (bits.length - shownRows) + ' rows after these, the same way, give the bits to ' +
      '2^' + minus + bits.length + '.');
  if (f === 0n)
    after.push('The doubling ends: the fraction is 0.' + ones(bits) + ' in binary, exactly.');
  else if (repeat >= 0)
    after.push('The fraction ' + short(decimal(f, places)) + ' has come back: the bits repeat without end. In binary ' +
      'it is 0.' + ones(bits.slice(0, repeat)) + '(' + bits.slice(repeat) + ')' + ', the block in brackets repeating.');
  else
    after.push('That is as far as the rounding needs: 0.' + ones(bits) + '\u2026 in binary, and more bits after it.');
  return { title, lines, rows, after };
}

// A hexadecimal float's digits as bits, four to each.
function hexadecimalStep({ whole, fraction, exponent }) {
  const four = (digits) => [...digits].map((d) => parseInt(d, 16).toString(2).padStart(4, '0')).join(' ');
  const rows = [...whole + fraction].slice(0, shownRows).map((d) => [d, parseInt(d, 16).toString(2).padStart(4, '0')]);
  return {
    title: 'The hexadecimal digits in binary',
    lines: ['Each hexadecimal digit is four bits:'],
    rows,
    after: ['0x' + (whole || '0') + (fraction ? '.' + fraction : '') + ' = ' + (four(whole) || '0') +
      (fraction ? '.' + four(fraction) : '') + ' in binary' + (exponent ? ', times 2^' + signed(exponent) : '') + '.'],
  };
}

// The power of two of the leading 1 of num / den, not 0: 2^p <= num / den
// < 2^(p + 1).
function leading(num, den) {
  const p = bitLength(num) - bitLength(den);
  const atLeast = (k) => (k >= 0 ? num >= den << BigInt(k) : num << BigInt(-k) >= den);
  return atLeast(p) ? p : p - 1;
}

// Steps 4 to 7 for the magnitude num / den, of the sign `negative`: the
// point moved, the exponent field, the rounding and the fields put
// together, which are made of the working's own bits.
function storing(num, den, negative) {
  const s = negative ? 1 : 0;
  const place = placementOf(num << 149n, den, negative);
  const stored = place.stored & 0x7fffffff;
  const steps = [];
  if (num === 0n) {
    steps.push({ title: 'Zero', lines: ['Zero has no 1 bit to put before the point: it is stored with every ' +
      'exponent and fraction bit 0.'], rows: null });
    return together(steps, s, 0);
  }
  const p = leading(num, den);
  const low = Math.max(p - 23, -149); // the last bit kept is 2^low
  const shift = BigInt(-low);
  const [top, under] = shift >= 0n ? [num << shift, den] : [num, den << -shift];
  const kept = top / under, rest = top % under;
  const cut = 2n * rest >= under ? 1 : 0;
  const later = 2n * rest - BigInt(cut) * under > 0n;
  const normal = p >= -126;
  const keptBits = kept.toString(2).padStart(normal ? 24 : 23, '0');
  const fraction = normal ? keptBits.slice(1) : keptBits;
  const shape = (normal ? '1.' : '0.') + fraction + (cut || later ? '\u2026' : '') + ' \u00d7 2^' +
    signed(normal ? p : -126);
  const moved = p === 0 ? 'The point stays where it is, just after the first 1: ' :
    'The point moves ' + (p > 0 ? 'to the left' : 'to the right') + ' by ' + Math.abs(p) +
    (Math.abs(p) === 1 ? ' place' : ' places') + ', to just after the first 1: ';
  steps.push({
    title: 'The point moved',
    lines: [normal ? moved + shape + '.' : 'The first 1 is 2^' + signed(p) + ', below 2^' + minus + '126, the least ' +
      'normal value: the number is written with the exponent of 2^' + minus + '126 and no leading 1, ' + shape +
      ', a subnormal.'],
    rows: null,
  });
  const field = p + 127;
  steps.push({
    title: 'The exponent field',
    lines: [normal && field <= 254 ? [['The exponent plus the bias: ' + signed(p) + ' + 127 = ' + field + ' = ', ''],
      [field.toString(2).padStart(8, '0'), 'exponent'], [' in binary.', '']] :
      normal ? 'The exponent plus the bias, ' + signed(p) + ' + 127 = ' + field + ', is beyond 254, the largest ' +
        'field of a finite value.' :
        [['A subnormal\'s exponent field is ', ''], ['00000000', 'exponent'], ['.', '']]],
    rows: null,
  });
  const [step, result] = rounding(place, stored, { fraction, cut, later, kept, low, normal });
  steps.push(step);
  return together(steps, s, result);
}

// The rounding: the 23 bits kept, the first bit cut off and whether any
// later one is 1, and what the number line decided of them: rounded down,
// or up to the float above. Gives [step, the pattern of the magnitude].
function rounding(place, stored, { fraction, cut, later, kept, low, normal }) {
  const title = 'The rounding';
  // The pattern of the bits kept, as they are: the field of the last bit
  // kept, 2^low, is low + 150, and the leading 1 adds the field's first 1.
  const truncated = Number((BigInt(low + 149) << 23n) + kept);
  const keeping = [['The 23 bits ' + (normal ? 'after the leading 1 ' : '') + 'are kept: ', ''], [fraction, 'fraction'],
    ['. The first bit cut off is ' + cut + ', and ' + (later ? 'a later one is 1' : 'no later one is 1') + '.', '']];
  const said = (...lines) => ({ title, lines: [keeping, ...lines], rows: null });
  if (place.why === 'overflow')
    return [said('The number is beyond the largest finite value, 1.11111111111111111111111 \u00d7 2^127, by half ' +
      'its last bit or more: it overflows, and infinity is stored: exponent field 11111111, fraction 0.'), 0x7f800000];
  if (place.why === 'underflow')
    return [said('The number is below half the least subnormal, 2^' + minus + '150: it underflows, and zero is ' +
      'stored.'), 0];
  if (place.why === 'exact')
    return [said('Nothing that is cut off is 1: the number is stored exactly.'), truncated];
  const up = stored === Math.max(place.left & 0x7fffffff, place.right & 0x7fffffff);
  const result = truncated + (up ? 1 : 0);
  const why = place.why === 'halfway' ?
    'That is exactly half of the last bit: a tie, which goes to the even last bit: the last bit kept is ' +
      (truncated & 1) + ', so it is rounded ' + (up ? 'up.' : 'down.') :
    up ? 'That is more than half of the last bit: rounded up.' :
      'That is less than half of the last bit: rounded down; the 23 bits stay as they are.';
  const lines = [result === 0 ? why + ' It underflows: zero is stored.' : why];
  if (up) {
    const before = truncated.toString(2).padStart(31, '0'), after = result.toString(2).padStart(31, '0');
    lines.push([['1 is added to the last bit: ', ''], [before.slice(0, 8), 'exponent'], [' ', ''],
      [before.slice(8), 'fraction'], [' + 1 = ', ''], [after.slice(0, 8), 'exponent'], [' ', ''],
      [after.slice(8), 'fraction'], ['.', '']]);
    if (after.slice(0, 8) !== before.slice(0, 8))
      lines.push(result === 0x7f800000 ? 'The carry runs into the exponent field and makes it 11111111: infinity.' :
        'The carry runs through the fraction into the exponent field, which goes up by 1: the significand is ' +
        '1.00000000000000000000000 again, twice as large a power of two.');
  }
  return [said(...lines), result];
}

// The last step: the three fields put together.
function together(steps, s, stored) {
  const bits = (stored | (s << 31)) >>> 0;
  const text = bits.toString(2).padStart(32, '0');
  const groups = text.match(/..../g).join(' ');
  steps.push({
    title: 'The fields put together',
    lines: [[['Sign ', ''], [text[0], 'sign'], [', exponent ', ''], [text.slice(1, 9), 'exponent'], [', fraction ', ''],
      [text.slice(9), 'fraction'], [':', '']], groups + ' = ' + hex(bits) + ' in hexadecimal, and read as a ' +
      'signed integer ' + signed(bits | 0) + '.'],
    rows: null,
    bits,
  });
  return steps;
}

// The steps from the number that a line holds alone, as reading.js's
// typedNumber gives it ([digits, exponent, negative]) or typedHexadecimal
// ({ whole, fraction, exponent, negative }), to its bits; TEXT, the
// number as typed.
export function stepsToStore(typed, text) {
  const negative = Array.isArray(typed) ? typed[2] : typed.negative;
  const written = text.replace(/^[+-]/, '').split('-').join(minus);
  const steps = [{
    title: 'The sign',
    lines: [[[short(text.split('-').join(minus)) + ' is ' + (negative ? 'negative' : 'not negative') + ': the sign bit is ', ''],
      [negative ? '1' : '0', 'sign'], ['. The rest works with ' + short(written) + '.', '']]],
    rows: null,
  }];
  let num, den;
  if (Array.isArray(typed)) {
    const [digits, exponent] = typed;
    const d = negative ? -digits : digits;
    [num, den] = exponent >= 0 ? [d * 10n ** BigInt(exponent), 1n] : [d, 10n ** BigInt(-exponent)];
    const places = Math.max(0, -exponent);
    steps.push(wholeStep(num / den, String(num / den)));
    // As many bits of the fraction as the rounding needs: to the first bit
    // cut off, 2^(p - 24), or 2^-150 below the subnormals.
    const needed = num === 0n ? 0 : Math.max(0, Math.min(150, 24 - leading(num, den)));
    steps.push(fractionStep(num % den, places, needed));
  } else {
    const digits = BigInt('0x' + (typed.whole + typed.fraction || '0'));
    const power = typed.exponent - 4 * typed.fraction.length;
    [num, den] = power >= 0 ? [digits << BigInt(power), 1n] : [digits, 1n << BigInt(-power)];
    steps.push(hexadecimalStep(typed));
  }
  return steps.concat(storing(num, den, negative));
}

// The steps from the bits (not a NaN) back to the exact value they stand
// for: (-1)^s × 1.f × 2^(E - 127), or 0.f × 2^-126 for a subnormal.
export function stepsBack(bits) {
  bits >>>= 0;
  const text = bits.toString(2).padStart(32, '0');
  const s = bits >>> 31, e = bits >>> 23 & 0xff, f = bits & 0x7fffff;
  const steps = [{
    title: 'The fields',
    lines: [[['Sign ', ''], [text[0], 'sign'], [', exponent ', ''], [text.slice(1, 9), 'exponent'], [' = ' + e +
      ', fraction ', ''], [text.slice(9), 'fraction'], ['.', '']], s ? 'The sign bit is 1: negative.' :
      'The sign bit is 0: positive.'],
    rows: null,
  }];
  if (e === 255) {
    steps.push({ title: 'The value', lines: ['An exponent field of all ones and a fraction of 0 is ' +
      (s ? 'minus ' : '') + 'infinity.'], rows: null });
    return steps;
  }
  const normal = e !== 0;
  const significand = normal ? '1.' + text.slice(9) : '0.' + text.slice(9);
  const units = BigInt(f) + (normal ? 1n << 23n : 0n); // the significand in units of 2^-23
  const power = normal ? e - 127 : -126;
  steps.push({
    title: 'The significand',
    lines: [normal ? 'A normal value has a leading 1 before the fraction: ' + significand + ' in binary, which is ' +
      decimal(units * 5n ** 23n, 23) + '.' : 'An exponent field of 0 is a subnormal (or zero): no leading 1, ' +
      significand + ' in binary, which is ' + decimal(units * 5n ** 23n, 23) + '.'],
    rows: null,
  });
  steps.push({
    title: 'The power of two',
    lines: [normal ? 'The exponent field less the bias: ' + e + ' ' + minus + ' 127 = ' + signed(power) + ', so ' +
      '2^' + signed(power) + '.' : 'A subnormal\'s power of two is that of the least normal value, 2^' + minus + '126.'],
    rows: null,
  });
  steps.push({
    title: 'The value',
    lines: [(s ? minus : '') + decimal(units * 5n ** 23n, 23) + ' \u00d7 2^' + signed(power) + ' = ' +
      exactValue(bits) + ', exactly.'],
    rows: null,
  });
  return steps;
}

// The steps as plain text, numbered, with the hyphen-minus a program reads.
export function stepsAsText(steps) {
  const line = (l) => (typeof l === 'string' ? l : l.map(([text]) => text).join(''));
  return steps.map((step, i) => {
    const rows = (step.rows || []).map((row) => '     ' + row.join('   '));
    return [(i + 1) + '. ' + step.title, ...step.lines.map((l) => '   ' + line(l)), ...rows,
      ...(step.after || []).map((l) => '   ' + line(l))].join('\n');
  }).join('\n\n').split(minus).join('-') + '\n';
}
