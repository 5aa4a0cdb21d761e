// SPDX-License-Identifier: MIT
// The panel's controls: each of the strip's 32 bits a switch that flips
// it, the steps to the neighbours, a field for a pattern of bits and the
// examples to start from. Each types a line at the program's prompt, as a
// person would, and hands it over with Enter, so that what the panel shows
// next comes from the program's own report. The program must be waiting
// for the person: while it reads a paste, and once it has ended, they
// type nothing and say why.
import { shortest, nextUp, nextDown, exponentStep, patternOf, placement } from './shortest.js';

const minus = '\u2212';
let type = null; // hands a line to the program
let line = null; // the line's field
let shown = null; // the bits of the report the panel shows
let state = 'waiting'; // the program's: 'waiting', 'busy' or 'ended'
const status = document.getElementById('status'); // the page's one live region
const fieldOf = (bit) => bit === 31 ? 'sign' : bit >= 23 ? 'exponent' : 'fraction';
const hex = (bits) => (bits >>> 0).toString(16).toUpperCase().padStart(8, '0');

function element(tag, properties, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

// A button of the panel takes no focus from a click or a tap. After a
// click the keyboard is where the person types next, `where()` (the
// line's field); after a tap it stays where it was, so that an on-screen
// keyboard neither opens nor closes. Reached by Tab and pressed with Enter
// or Space, the button keeps the focus, to be pressed again.
let pointer = 'mouse'; // of the latest press: 'mouse', 'pen' or 'touch'
document.addEventListener('pointerdown', (event) => { pointer = event.pointerType; }, true);
function leavesTheKeyboard(button, where = () => line) {
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', (event) => {
    if (event.detail > 0 && pointer !== 'touch')
      where().focus();
  });
}

// The strip: a switch for each bit, in a box for each field under its
// name, its first and last bit numbers along it. One of them is in the
// tab order; the arrow keys, Home and End move along them.
const switches = [];
let focused = 31;
const strip = element('div', { id: 'bit-strip', className: 'strip', hidden: true });
strip.setAttribute('role', 'group');
strip.setAttribute('aria-label', 'The 32 bits, 31 to 0: each a switch that flips it');
for (const [name, title, high, low] of [['sign', 'Sign', 31, 31], ['exponent', 'Exponent', 30, 23],
  ['fraction', 'Fraction', 22, 0]]) {
  const bits = element('span', { className: 'bits' });
  for (let bit = high; bit >= low; bit--) {
    const button = element('button', { type: 'button', className: 'bit', tabIndex: bit === focused ? 0 : -1 });
    button.setAttribute('role', 'switch');
    button.setAttribute('aria-checked', 'false');
    button.setAttribute('aria-label', 'Bit ' + bit + ', ' + fieldOf(bit));
    button.addEventListener('click', () => flip(bit));
    leavesTheKeyboard(button);
    button.addEventListener('keydown', (event) => move(event, bit));
    button.addEventListener('focus', () => { focused = bit; });
    switches[bit] = button;
    bits.append(button);
  }
  const numbers = element('span', { className: 'numbers' }, element('span', { textContent: high }));
  if (low !== high)
    numbers.append(element('span', { textContent: low }));
  numbers.setAttribute('aria-hidden', 'true');
  strip.append(element('span', { className: 'field ' + name },
    element('span', { className: 'name', textContent: title }), bits, numbers));
}

function move(event, bit) {
  const to = { ArrowLeft: bit + 1, ArrowRight: bit - 1, ArrowUp: bit + 1, ArrowDown: bit - 1,
    Home: 31, End: 0 }[event.key];
  if (to === undefined || event.altKey || event.ctrlKey || event.metaKey || to < 0 || to > 31)
    return;
  event.preventDefault();
  switches[bit].tabIndex = -1;
  switches[to].tabIndex = 0;
  switches[to].focus();
}

// What the panel says of the last action that typed nothing, shown there
// and said by the status.
const note = element('p', { id: 'panel-note', hidden: true });
function say(text) {
  note.textContent = text;
  note.hidden = !text;
  if (text)
    status.textContent = text;
}

// Types the text, or says why it cannot.
function typeText(text) {
  if (state !== 'waiting')
    return say(state === 'busy' ? 'The program is reading what was handed over: wait for its prompt.'
      : 'The program has ended: press Enter in the terminal to start it again.');
  say('');
  type(text);
}

// Why the pattern `bits` cannot be typed: a NaN that no text gives.
const untypable = (bits) => hex(bits) + ' is a NaN that cannot be typed: the page\'s C library reads nan as ' +
  '7FC00000, and stores no other NaN for any text.';

// Types the shortest text of the pattern `bits`, or says why it cannot.
function typePattern(bits) {
  const text = shortest(bits);
  if (text === null)
    return say(untypable(bits));
  typeText(text);
}

function flip(bit) {
  if (shown !== null)
    typePattern((shown ^ 1 << bit) >>> 0);
}

// The steps to the neighbours, each with its keys (Alt and the arrows),
// which work wherever the focus is. An exponent step says it doubles or
// halves only from a normal value to another.
const steps = [
  ['Next down', 'Alt+ArrowDown', nextDown],
  ['Next up', 'Alt+ArrowUp', nextUp],
  ['Exponent ' + minus + ' 1', 'Alt+Shift+ArrowDown', (bits) => exponentStep(bits, -1), ' (\u00f72)'],
  ['Exponent + 1', 'Alt+Shift+ArrowUp', (bits) => exponentStep(bits, 1), ' (\u00d72)'],
].map(([label, keys, step, times]) => {
  const button = element('button', { type: 'button', textContent: label });
  button.setAttribute('aria-keyshortcuts', keys);
  button.addEventListener('click', () => typePattern(step(shown)));
  leavesTheKeyboard(button);
  return { button, keys, step, label, times };
});
const normal = (bits) => bits !== null && (bits >>> 23 & 0xff) !== 0 && (bits >>> 23 & 0xff) !== 0xff;
document.addEventListener('keydown', (event) => {
  if (!event.altKey || event.ctrlKey || event.metaKey || shown === null)
    return;
  const keys = 'Alt+' + (event.shiftKey ? 'Shift+' : '') + event.key;
  const step = steps.find((s) => s.keys === keys);
  if (!step || step.button.disabled)
    return;
  event.preventDefault();
  typePattern(step.step(shown));
});
const stepBox = element('div', { className: 'steps', hidden: true }, ...steps.map((s) => s.button));
stepBox.setAttribute('role', 'group');
stepBox.setAttribute('aria-label', 'Steps to the neighbours');

// A pattern typed as digits.
const patternField = element('input', { id: 'pattern', type: 'text', autocomplete: 'off', spellcheck: false,
  placeholder: '3DCCCCCD' });
patternField.setAttribute('autocapitalize', 'off');
patternField.setAttribute('aria-describedby', 'pattern-message');
const patternMessage = element('span', { id: 'pattern-message' });
const typeThem = element('button', { type: 'submit', textContent: 'Type them' });
leavesTheKeyboard(typeThem, () => patternField); // for the next pattern
const patternForm = element('form', { className: 'pattern' },
  element('label', { htmlFor: 'pattern', textContent: 'Bits to type: 8 hexadecimal digits (0x or not) or 32 binary digits' }),
  patternField, typeThem, patternMessage);
patternForm.addEventListener('submit', (event) => {
  event.preventDefault();
  const bits = patternOf(patternField.value);
  const nan = bits !== null && shortest(bits) === null;
  patternField.setAttribute('aria-invalid', bits === null || nan);
  patternMessage.textContent = bits === null ? 'Not a pattern: give 8 hexadecimal digits, 0-9 and A-F, ' +
    'with or without 0x, or 32 binary digits, 0 and 1.' : nan ? untypable(bits) : '';
  if (patternMessage.textContent)
    status.textContent = patternMessage.textContent;
  else
    typePattern(bits);
});

// The cases a teacher starts from.
const examples = [
  ['0.1', '0.1'], ['16777217', '16777217'], ['the least subnormal', '1e-45'],
  ['the largest float', '3.4028235e38'], ['beyond it', '1e39'],
  ['a tie, 1 + 2^' + minus + '24', '1.000000059604644775390625'], [minus + '0', '-0'],
];
const exampleList = element('ul', { className: 'examples' }, ...examples.map(([label, text]) => {
  // Named by its text, described by what it is.
  const button = element('button', { type: 'button', textContent: text });
  if (label !== text)
    button.title = label;
  button.addEventListener('click', () => typeText(text));
  leavesTheKeyboard(button);
  return element('li', {}, button);
}));
const tools = element('div', { id: 'panel-tools' }, patternForm,
  element('p', { className: 'examples-title', textContent: 'Examples, each typed with a click:' }), exampleList);

// Puts the controls around the panel's body; `typeLine` hands a line to
// the program, and `lineField` is the field it is typed in.
export function setUp(body, typeLine, lineField) {
  type = typeLine;
  line = lineField;
  body.before(strip, stepBox, note);
  body.after(tools);
}

// The program waits for the person ('waiting'), reads what was handed over
// ('busy') or has ended ('ended').
export function programIs(what) {
  state = what;
  for (const button of [...switches, ...steps.map((s) => s.button)])
    button.setAttribute('aria-disabled', what !== 'waiting');
}

// Shows the bits of a report.
export function showBits(bits) {
  shown = bits >>> 0;
  strip.hidden = false;
  stepBox.hidden = false;
  for (let bit = 0; bit < 32; bit++) {
    const on = (shown >>> bit & 1) === 1;
    switches[bit].textContent = on ? '1' : '0';
    switches[bit].setAttribute('aria-checked', on);
  }
  const had = steps.findIndex((s) => s.button === document.activeElement);
  for (const step of steps) {
    const to = step.step(shown);
    step.button.disabled = to === null;
    if (step.times)
      step.button.textContent = step.label + (normal(shown) && normal(to) ? step.times : '');
  }
  // A step whose own press disabled it would drop the focus to the page:
  // it goes to the nearest step that can be taken, else to the line.
  if (had >= 0 && steps[had].button.disabled) {
    const near = steps.map((s, i) => [Math.abs(i - had), s.button]).filter(([, b]) => !b.disabled)
      .sort(([a], [b]) => a - b);
    (near.length ? near[0][1] : line).focus();
  }
  say('');
}

// The place from / gap along the line, in per cent: to a tenth, or as
// finely as it takes not to say halfway or an end where the number is not
// there; nearer than a ten-thousandth, in words. Only a tie is 50%.
function percent(from, gap, why) {
  if (why === 'halfway')
    return '50%';
  let text;
  for (let places = 1; places <= 4; places++) {
    const scaled = (from * 200n * 10n ** BigInt(places) + gap) / (2n * gap); // rounded
    const digits = String(scaled).padStart(places + 1, '0');
    text = (digits.slice(0, -places) + '.' + digits.slice(-places)).replace(/\.?0+$/, '');
    if (text !== '0' && text !== '50' && text !== '100')
      return text + '%';
  }
  return (text === '100' || text === '50' && 2n * from < gap ? 'just under ' : 'just over ') + text + '%';
}

// The number line of a typed number, [digits, exponent, negative] as
// typedNumber gives it, stored as the
// report's bits: the two floats around it, the midpoint, the number to
// scale between them and the one stored; a note where it is stored
// exactly.
// `exact` gives the exact value of a pattern, by which the ends are named.
// The sentence below it says every value once; the picture's name is short.
export function numberLine([digits, exponent, negative], typed, bits, exact) {
  const place = placement(digits, exponent, negative);
  if (place.stored !== bits >>> 0)
    return null; // tests/reading-test.js holds placement to the program
  typed = typed.split('-').join(minus);
  if (place.why === 'exact')
    return element('p', { className: 'number-line-note', textContent: typed + ' is stored exactly.' });
  const left = exact(place.left), right = exact(place.right);
  const stored = place.stored === place.left ? left : right;
  const beyond = place.at > 1 || place.at < 0;
  const where = beyond ? 'beyond the ' + (place.at > 1 ? 'right' : 'left') + ' end of this line'
    : percent(place.from, place.gap, place.why) + ' of the way from ' + left + ' to ' + right;
  const its = negative ? 'its magnitude is' : 'it is';
  const because = {
    nearer: 'it is nearer to ' + stored + ', which is stored.',
    halfway: 'it is exactly halfway, so the one whose last bit is 0 is stored: ' + stored + '.',
    overflow: its + ' beyond the largest finite value by half a gap or more, so ' +
      (negative ? 'minus infinity' : 'infinity') + ' is stored.',
    underflow: its + ' below half the least subnormal, so ' + (negative ? 'minus zero (' + minus + '0)' : 'zero') +
      ' is stored.',
  }[place.why];
  const short = typed.length > 14 ? typed.slice(0, 13) + '\u2026' : typed;
  const picture = element('div', { className: 'number-line' });
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', 'A number line of where ' + short + ' lies between the two floats around it');
  const at = Math.min(1, Math.max(0, place.at));
  const mark = (className, position, text) => {
    const made = element('span', { className: 'mark ' + className });
    if (text)
      made.append(element('span', { className: 'label', textContent: text }));
    made.style.left = position * 100 + '%';
    return made;
  };
  // The ends' values, every digit, below the line, where they may wrap.
  const end = (value) => element('span', { className: 'label' + (value === stored ? ' stored' : ''),
    textContent: value + (value === stored ? '\nstored' : '') });
  picture.append(element('span', { className: 'line' }),
    mark('end', 0), mark('middle', 0.5, 'midpoint'), mark('end', 1),
    mark('typed ' + (at < 0.5 ? 'low' : 'high'), at,
      place.at > 1 ? short + ' \u2192' : place.at < 0 ? '\u2190 ' + short : short),
    element('span', { className: 'ends' }, end(left), end(right)));
  for (const part of picture.children)
    part.setAttribute('aria-hidden', 'true'); // its name says it
  const sentence = element('p', { className: 'number-line-note', textContent: typed + ' lies ' + where + ': ' + because });
  return element('figure', { className: 'rounding' }, picture, sentence);
}
