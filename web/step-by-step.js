// SPDX-License-Identifier: MIT
// The panel's Step by step: the working of the latest report (working.js)
// as an ordered list, which a screen reader reads in order, folded until
// it is asked for and kept open once it has been; Copy steps gives it as
// plain text, and printing opens it (print.js).
import { stepsToStore, stepsBack, stepsAsText } from './working.js';
import { element } from './element.js';
import { copy } from './clipboard.js';

let wanted = false; // whether the person left it open

// The report's eight hexadecimal digits as the program writes them, dots
// for the zeros before the first digit that is not one.
const dotted = (bits) => (bits >>> 0).toString(16).toUpperCase().padStart(8, '.');

function lineOf(pieces) {
  if (typeof pieces === 'string')
    return element('p', { textContent: pieces });
  return element('p', {}, ...pieces.map(([text, field]) =>
    field ? element('span', { className: 'bits-' + field, textContent: text }) : text));
}

function itemOf(step) {
  const item = element('li', {}, element('p', { className: 'step-title', textContent: step.title }),
    ...step.lines.map(lineOf));
  if (step.rows)
    item.append(element('table', {}, element('tbody', {}, ...step.rows.map((row) =>
      element('tr', {}, ...row.map((cell) => element('td', { textContent: cell })))))));
  item.append(...(step.after || []).map(lineOf));
  return item;
}

// The working of the report of BITS, of the line TEXT: from the number the
// line holds alone, TYPED as typedNumber or typedHexadecimal gives it, to
// its bits; or, where the line is the text of bits that the panel made
// (FROMBITS), from the bits back to their value. Null where there is none
// to show, as for a NaN or a line of words.
export function stepByStep(typed, text, bits, fromBits) {
  const nan = (bits & 0x7f800000) === 0x7f800000 && (bits & 0x7fffff) !== 0;
  let steps, title;
  if (fromBits && !nan) {
    steps = stepsBack(bits);
    title = 'Step by step: from the bits back to the value';
  } else if (typed) {
    steps = stepsToStore(typed, text);
    title = 'Step by step: ' + text.split('-').join('\u2212') + ' stored by hand';
  } else {
    return null;
  }
  const last = steps[steps.length - 1];
  const list = element('ol', {}, ...steps.map(itemOf));
  if (last.bits !== undefined)
    list.lastChild.append(last.bits === bits >>> 0 ?
      lineOf('These are the program\'s report above: As integer ' + String(bits | 0).replace('-', '\u2212') +
        ', As hexadecimal = ' + dotted(bits) + '.') :
      element('p', { className: 'working-differs', textContent: 'The program\'s report above gives ' +
        dotted(bits) + ': this working is wrong, and the page has a fault to report.' }));
  const copyButton = element('button', { type: 'button', textContent: 'Copy steps' });
  copyButton.addEventListener('mousedown', (event) => event.preventDefault());
  copyButton.addEventListener('click', () => {
    copy(title + '\n\n' + stepsAsText(steps));
    document.getElementById('status').textContent = 'Copied the ' + steps.length + ' steps';
  });
  // Open where the one it follows was left open.
  const before = document.querySelector('#panel .working');
  if (before)
    wanted = before.open;
  const section = element('details', { className: 'working', open: wanted },
    element('summary', { textContent: title }), list, copyButton);
  // A click on the fold does not take the focus from the line's field.
  section.firstChild.addEventListener('mousedown', (event) => event.preventDefault());
  return section;
}
