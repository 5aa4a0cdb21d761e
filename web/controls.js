// SPDX-License-Identifier: MIT
// The panel's controls: each of the strip's 32 bits a switch that flips
// it, the steps to the neighbours, a field for a pattern of bits and the
// examples to start from. Each types a line at the program's prompt, as a
// person would, and hands it over with Enter, so that what the panel shows
// next comes from the program's own report. The program must be waiting
// for the person: while it reads a paste, and once it has ended, they
// type nothing and say why.
import { shortest, nextUp, nextDown, exponentStep, patternOf, hexDigits as hex } from './exact.js';
import { element } from './element.js';
import { setUpPractice } from './practice-form.js';

const minus = '\u2212';
let type = null; // hands a line to the program
let line = null; // the line's field
let status = null; // the page's one live region
let shown = null; // the bits of the report the panel shows
let state = 'waiting'; // the program's: 'waiting', 'busy' or 'ended'
const fieldOf = (bit) => bit === 31 ? 'sign' : bit >= 23 ? 'exponent' : 'fraction';

// A button of the panel takes no focus from a click or a tap. After a
// click the keyboard is where the person types next, `where()` (the
// line's field); after a tap it stays where it was, so that an on-screen
// keyboard neither opens nor closes. Reached by Tab and pressed with Enter
// or Space, the button keeps the focus, to be pressed again.
let pointer = 'mouse'; // of the latest press: 'mouse', 'pen' or 'touch'
function leavesTheKeyboard(button, where = () => line) {
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', (event) => {
    if (event.detail > 0 && pointer !== 'touch')
      where().focus();
  });
}

// The strip: a switch for each bit, in a box for each field under its
// name, its first and last bit numbers along it. One of them is in the
// tab order; the arrow keys, Home and End move along them (keys.js).
const switches = [];
let strip = null;
function makeStrip() {
  strip = element('div', { id: 'bit-strip', className: 'strip', hidden: true });
  strip.setAttribute('role', 'group');
  strip.setAttribute('aria-label', 'The 32 bits, 31 to 0: each a switch that flips it');
  for (const [name, title, high, low] of [['sign', 'Sign', 31, 31], ['exponent', 'Exponent', 30, 23],
    ['fraction', 'Fraction', 22, 0]]) {
    const bits = element('span', { className: 'bits' });
    for (let bit = high; bit >= low; bit--) {
      const button = element('button', { type: 'button', className: 'bit', tabIndex: bit === 31 ? 0 : -1 });
      button.setAttribute('role', 'switch');
      button.setAttribute('aria-checked', 'false');
      button.setAttribute('aria-label', 'Bit ' + bit + ', ' + fieldOf(bit));
      button.dataset.bit = bit;
      button.addEventListener('click', () => flip(bit));
      leavesTheKeyboard(button);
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
}

// Moves the strip's focus from the switch of bit FROM to that of bit TO;
// false where there is none.
export function moveAlongStrip(from, to) {
  if (to < 0 || to > 31)
    return false;
  switches[from].tabIndex = -1;
  switches[to].tabIndex = 0;
  switches[to].focus();
}

// What the panel says of the last action that typed nothing, shown there
// and said by the status.
let note = null;
function say(text) {
  note.textContent = text;
  note.hidden = !text;
  if (text)
    status.textContent = text;
}

// Types the text, or says why it cannot; FROMBITS, whether it is the text
// of bits that the panel made. Gives whether it typed it.
function typeText(text, fromBits = false) {
  if (state !== 'waiting') {
    say(state === 'busy' ? 'The program is reading what was handed over: wait for its prompt.'
      : 'The program has ended: press Enter in the terminal to start it again.');
    return false;
  }
  say('');
  type(text, fromBits);
  return true;
}

// Why the pattern `bits` cannot be typed: a NaN that no text gives.
const untypable = (bits) => hex(bits) + ' is a NaN that cannot be typed: the page\'s C library reads nan as ' +
  '7FC00000, and stores no other NaN for any text.';

// Types the shortest text of the pattern `bits`, or says why it cannot.
function typePattern(bits) {
  const text = shortest(bits);
  if (text === null)
    return say(untypable(bits));
  typeText(text, true);
}

function flip(bit) {
  if (shown !== null)
    typePattern((shown ^ 1 << bit) >>> 0);
}

// The steps to the neighbours, each with its keys (keys.js), which work
// wherever the focus is. An exponent step says it doubles or halves only
// from a normal value to another.
const steps = [
  ['next-down', 'Next down', nextDown],
  ['next-up', 'Next up', nextUp],
  ['exponent-down', 'Exponent ' + minus + ' 1', (bits) => exponentStep(bits, -1), ' (\u00f72)'],
  ['exponent-up', 'Exponent + 1', (bits) => exponentStep(bits, 1), ' (\u00d72)'],
].map(([id, label, step, times]) => ({ id, label, step, times, button: null }));
const normal = (bits) => bits !== null && (bits >>> 23 & 0xff) !== 0 && (bits >>> 23 & 0xff) !== 0xff;
let stepBox = null;
function makeSteps() {
  for (const step of steps) {
    step.button = element('button', { type: 'button', id: step.id, textContent: step.label });
    step.button.addEventListener('click', () => typePattern(step.step(shown)));
    leavesTheKeyboard(step.button);
  }
  stepBox = element('div', { className: 'steps', hidden: true }, ...steps.map((s) => s.button));
  stepBox.setAttribute('role', 'group');
  stepBox.setAttribute('aria-label', 'Steps to the neighbours');
}

// Takes the step whose button is ID, as its keys do; false where no report
// is shown or the step cannot be taken.
export function takeStep(id) {
  const step = steps.find((s) => s.id === id);
  if (shown === null || step.button.disabled)
    return false;
  typePattern(step.step(shown));
  return true;
}

// A pattern typed as digits.
function makePatternForm() {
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
  return patternForm;
}

// The cases a teacher starts from.
const examples = [
  ['0.1', '0.1'], ['16777217', '16777217'], ['the least subnormal', '1e-45'],
  ['the largest float', '3.4028235e38'], ['beyond it', '1e39'],
  ['a tie, 1 + 2^' + minus + '24', '1.000000059604644775390625'], [minus + '0', '-0'],
];
function makeExamples() {
  return element('ul', { className: 'examples' }, ...examples.map(([label, text]) => {
    // Named by its text, described by what it is.
    const button = element('button', { type: 'button', textContent: text });
    if (label !== text)
      button.title = label;
    button.addEventListener('click', () => typeText(text));
    leavesTheKeyboard(button);
    return element('li', {}, button);
  }));
}

// Puts the controls around the panel's body; `typeLine` hands a line to
// the program, and `lineField` is the field it is typed in.
export function setUpControls(body, typeLine, lineField) {
  type = typeLine;
  line = lineField;
  status = document.getElementById('status');
  document.addEventListener('pointerdown', (event) => { pointer = event.pointerType; }, true);
  makeStrip();
  makeSteps();
  note = element('p', { id: 'panel-note', hidden: true });
  const tools = element('div', { id: 'panel-tools' }, makePatternForm(),
    element('p', { className: 'examples-title', textContent: 'Examples, each typed with a click:' }), makeExamples());
  setUpPractice(tools, typeText);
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
