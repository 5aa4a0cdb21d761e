// SPDX-License-Identifier: MIT
// The panel's Practice: a set of exercises (practice.js), one at a time;
// an answer checked against the program's own report, which is typed only
// once the learner has answered, so that the answer is nowhere on the page
// before then: for a decimal to store, the exercise's number; for bits to
// decode, the learner's own value, right where the program stores it as
// those bits. A teacher gives a class one set by its address,
// #practice=42, or #practice=42&kinds=tie,subnormal.
import { exerciseSet, setOfAddress, kinds, kindNames, answerBits, checkStore } from './practice.js';
import { shortest, hexDigits as hex } from './exact.js';
import { element } from './element.js';

const minus = (text) => text.split('-').join('\u2212');

let typeText = null; // types a line at the prompt, as the panel's controls do
let status = null;
let form = null, setField = null, task = null, answer = null, message = null, after = null;
let exercises = [], at = 0, chosen = kinds;
let waiting = null; // the line typed to check an answer, and what to check it by

function field(id, label, size, placeholder) {
  const input = element('input', { id, type: 'text', autocomplete: 'off', spellcheck: false, size, placeholder });
  input.setAttribute('autocapitalize', 'off');
  return element('span', { className: 'answer-field' }, element('label', { htmlFor: id, textContent: label }), input);
}

function say(text) {
  message.textContent = text;
  if (text)
    status.textContent = text;
}

function button(text, action) {
  const made = element('button', { type: 'button', textContent: text });
  made.addEventListener('click', action);
  return made;
}

function start(set) {
  exercises = exerciseSet(set, chosen);
  at = 0;
  setField.value = String(set);
  form.hidden = false;
  show();
}

// The exercise AT, with the fields for its answer.
function show() {
  const exercise = exercises[at];
  const where = 'Exercise ' + (at + 1) + ' of ' + exercises.length + ', ' + kindNames[exercise.kind] + ': ';
  waiting = null;
  say('');
  after.replaceChildren();
  if (exercise.decode !== undefined) {
    task.textContent = where + 'what decimal value do the bits ' + hex(exercise.decode) + ' stand for?';
    answer.replaceChildren(field('answer-value', 'Value', 24, '1.5'));
  } else {
    task.textContent = where + 'store ' + minus(exercise.store) + ' in single precision.';
    answer.replaceChildren(field('answer-sign', 'Sign', 1, '0'), field('answer-exponent', 'Exponent field', 8,
      '8 bits'), field('answer-fraction', 'Fraction field', 23, '23 bits'),
    element('span', { className: 'answer-or', textContent: 'or' }), field('answer-hex', 'Hexadecimal', 8, '8 digits'));
  }
  answer.querySelector('input').focus();
}

const valueOf = (id) => form.querySelector('#' + id).value;

// Checks the answer: types the line whose report judges it.
function check(event) {
  event.preventDefault();
  const exercise = exercises[at];
  if (exercise.decode !== undefined) {
    const value = valueOf('answer-value').trim();
    if (!value)
      return say('Give a decimal value.');
    // Set first: the report may come before typeText returns.
    waiting = { line: value, exercise };
    if (!typeText(value))
      waiting = null;
    return;
  }
  const bits = answerBits({ sign: valueOf('answer-sign'), exponent: valueOf('answer-exponent'),
    fraction: valueOf('answer-fraction'), hex: valueOf('answer-hex') });
  if (typeof bits === 'string')
    return say(bits);
  waiting = { line: exercise.store, exercise, bits };
  if (!typeText(exercise.store))
    waiting = null;
}

// The program's report of BITS, of the line LINE: where it is the one an
// answer waits for, the answer is judged by it.
export function practiceReported(bits, line) {
  if (!waiting || bits === null || String(line).trim() !== waiting.line)
    return;
  const { exercise, bits: answered } = waiting;
  waiting = null;
  line = String(line).trim();
  let steps;
  if (exercise.decode !== undefined) {
    say(bits === exercise.decode ? 'Right: ' + minus(line) + ' is stored as ' + hex(bits) + '.' :
      'Not yet: the program stores ' + minus(line) + ' as ' + hex(bits) + ', not ' + hex(exercise.decode) + '.');
    // The way back from the exercise's bits.
    steps = button('Show the steps', () => typeText(shortest(exercise.decode), true));
  } else {
    const wrong = checkStore(answered, bits);
    say(wrong === null ? 'Right: ' + minus(line) + ' is stored as ' + hex(bits) + '.' :
      'Not yet: the ' + wrong.fields.join(' and the ') + (wrong.fields.length > 1 ? ' are' : ' is') +
      ' wrong. Look again at ' + wrong.step + '.');
    steps = button('Show the steps', () => {
      const working = document.querySelector('#panel .working');
      working.open = true;
      working.scrollIntoView({ block: 'nearest' });
    });
  }
  after.replaceChildren(steps, button('Next exercise', () => {
    at = (at + 1) % exercises.length;
    show();
  }));
}

export function setUpPractice(tools, type) {
  typeText = type;
  status = document.getElementById('status');
  setField = element('input', { id: 'practice-set', type: 'text', inputMode: 'numeric', autocomplete: 'off', size: 6,
    placeholder: '42' });
  task = element('p', { className: 'practice-task' });
  answer = element('div', { className: 'answer' });
  message = element('p', { id: 'practice-message' });
  after = element('div', { className: 'practice-after' });
  form = element('form', { className: 'practice' }, task, answer,
    element('button', { type: 'submit', textContent: 'Check' }), message, after);
  form.hidden = true;
  form.addEventListener('submit', check);
  const startSet = element('form', { className: 'practice-set' },
    element('label', { htmlFor: 'practice-set', textContent: 'Practice set' }), setField,
    element('button', { type: 'submit', textContent: 'Start' }));
  startSet.addEventListener('submit', (event) => {
    event.preventDefault();
    start(Number(setField.value.replace(/\D/g, '').slice(0, 9) || 1));
  });
  tools.append(element('section', { className: 'practising' },
    element('h2', { textContent: 'Practice' }), startSet, form));
  // A set named in the address, as the page opens or as a link changes it.
  const fromAddress = () => {
    const named = setOfAddress(location.hash);
    if (named) {
      chosen = named.kinds;
      start(named.set);
    }
  };
  fromAddress();
  window.addEventListener('hashchange', fromAddress);
}
