// SPDX-License-Identifier: MIT
// The panel beside the terminal: the 32 bits of the latest report in their
// three fields, what each field means, the exact value stored, the gaps to
// its neighbours and the error of the conversion. Its figures come from the
// report's bits alone, worked out with BigInt, with no floating point.
// It is handed each report once the program waits for the person. The
// strip of bits and the controls are controls.js's, the number line
// number-line.js's and Step by step step-by-step.js's.
import { readLine, typedNumber, typedHexadecimal, whyNoError } from './reading.js';
import { magnitude, shortest, decimal, power, exactValue, storingError, signed } from './exact.js';
import { showBits } from './controls.js';
import { numberLine } from './number-line.js';
import { stepByStep } from './step-by-step.js';

const minus = '\u2212';

// The rows of the panel for the 32 bits `bits` (an unsigned integer), and
// for the error, the line the person typed: [term, description] each.
export function describe(bits, line) {
  bits >>>= 0;
  const s = bits >>> 31, e = bits >>> 23 & 0xff, f = bits & 0x7fffff, p = bits & 0x7fffffff;
  const ebits = e.toString(2).padStart(8, '0'), fbits = f.toString(2).padStart(23, '0');
  let kind, exponent, significand = null;
  if (e === 255) {
    kind = f === 0 ? 'infinity' : (f & 0x400000 ? 'quiet NaN' : 'signalling NaN');
    exponent = 'all ones, ' + (f === 0 ? 'infinity' : 'NaN');
  } else if (e === 0) {
    kind = f === 0 ? 'zero' : 'subnormal';
    exponent = 'all zeros, ' + (f === 0 ? 'zero' : '2^' + minus + '126, no leading 1');
    significand = '0.' + fbits;
  } else {
    kind = 'normal';
    const k = e - 127;
    exponent = '2^(' + e + ' ' + minus + ' 127) = 2^' + signed(k);
    significand = '1.' + fbits;
  }
  const rows = [
    ['Sign', s + ': ' + (s ? minus : '+')],
    ['Exponent', ebits + ' = ' + e + ': ' + exponent],
    ['Fraction', '0x' + f.toString(16).toUpperCase().padStart(6, '0') +
      (significand ? ', significand ' + significand + ' (binary)' : '')],
    ['Class', kind],
  ];
  if (e === 255) {
    rows.push(['Exact value', f === 0 ? (s ? minus : '+') + 'infinity' : 'NaN, not a number']);
    rows.push(['Gaps', 'none']);
    rows.push(['Error', whyNoError(line, bits)]);
    return rows;
  }
  const here = magnitude(p);
  const away = p === 0x7f7fffff ? null : magnitude(p + 1) - here;
  const toward = p === 0 ? 1n : here - magnitude(p - 1);
  const awayText = away === null ? 'none: the next one is ' + (s ? minus : '+') + 'infinity' : power(away);
  rows.push(['Exact value', exactValue(bits)]);
  rows.push(['Shortest text', shortest(bits).split('-').join(minus)]);
  rows.push(['Gap up', s ? power(toward) : awayText]);
  rows.push(['Gap down', s ? awayText : power(toward)]);
  const typed = typedNumber(line);
  if (typed) {
    const [error, places] = storingError(bits, typed[0], typed[1]);
    rows.push(['Error', error === 0n ? '0, stored exactly' :
      (error > 0n ? '+' : '') + decimal(error, places)]);
  } else {
    rows.push(['Error', whyNoError(line, bits)]);
  }
  return rows;
}

// The bits of a report: its "As hexadecimal = " line, or else its
// integer; null where the text holds no report.
function bitsOf(report) {
  const hex = /As hexadecimal = ([0-9A-F.]{8})/.exec(report);
  if (hex)
    return parseInt(hex[1].replace(/\./g, '0'), 16);
  const integer = /As integer: (-?\d+)/.exec(report);
  return integer ? Number(integer[1]) >>> 0 : null;
}

const names = {
  Sign: 'Sign, bit 31',
  Exponent: 'Exponent, bits 30\u201323',
  Fraction: 'Fraction, bits 22\u20130',
  Class: 'Class',
  'Exact value': 'Exact value stored',
  'Shortest text': 'The text of fewest significant digits that is stored as these bits',
  Gaps: 'Gaps to the next values',
  'Gap up': 'Gap to the next value up',
  'Gap down': 'Gap to the next value down',
  Error: 'Error: stored minus typed',
};

// What the panel says of the text UNREAD that the program could not read,
// after READ, the numbers read of its word before it: of 3,14 that the 3
// was read, and that 3.14 is written with a point.
function unreadNote(read, unread) {
  const text = Array.from(unread);
  let note = '\u201c' + (text.length > 40 ? text.slice(0, 40).join('') + '\u2026' : unread) +
    '\u201d is not a number: nothing was read, and the program stores 0 for it.';
  if (!read)
    return note;
  note += ' The ' + read.split('-').join(minus) + ' before it was read, and reported before this one.';
  const fraction = /^,(\d+)/.exec(unread);
  if (fraction && /^[+-]?\d+$/.test(read))
    note += ' A decimal number is written with a point: ' + (read + '.' + fraction[1]).split('-').join(minus) + '.';
  return note;
}

// The panel opens and folds at its summary; a click there does not take
// the focus from the line's field. Its minus signs are U+2212, as a
// screen reader reads them; copied, they are the hyphen that a program
// reads.
let panel = null, body = null;
export function setUpPanel() {
  panel = document.getElementById('panel');
  body = document.getElementById('panel-body');
  const opened = () => document.documentElement.classList.toggle('panel-open', panel.open);
  opened();
  panel.addEventListener('toggle', opened);
  panel.querySelector('summary').addEventListener('mousedown', (event) => event.preventDefault());
  document.addEventListener('copy', (event) => {
    const selection = window.getSelection(), text = String(selection);
    if (!selection.rangeCount || !text.includes(minus) ||
        !panel.contains(selection.getRangeAt(0).commonAncestorContainer))
      return;
    event.clipboardData.setData('text/plain', text.split(minus).join('-'));
    event.preventDefault();
  });
}

// Shows the report, of the line LINE; FROMBITS, whether the line is the
// text of bits that the panel made. Gives the report's bits, or null
// where the text holds no report.
export function showPanel(report, line, fromBits) {
  const bits = bitsOf(report);
  if (bits === null)
    return null;
  const list = document.createElement('dl');
  describe(bits, line).forEach(function (row) {
    const item = document.createElement('div'), term = document.createElement('dt');
    const description = document.createElement('dd');
    item.className = row[0].toLowerCase().replace(' ', '-');
    term.textContent = names[row[0]];
    description.textContent = row[1];
    item.append(term, description);
    list.append(item);
  });
  const typed = typedNumber(line), text = String(line).trim();
  const drawn = typed && numberLine(typed, text, bits);
  const shown = [list], read = readLine(line);
  if (bits === 0 && read.unread !== null) {
    const note = document.createElement('p');
    note.className = 'unread';
    note.textContent = unreadNote(read.before, read.unread);
    shown.unshift(note);
  }
  if (drawn)
    shown.push(drawn);
  const working = stepByStep(typed || typedHexadecimal(line), text, bits, fromBits);
  if (working)
    shown.push(working);
  showBits(bits);
  body.replaceChildren(...shown);
  return bits;
}
