// SPDX-License-Identifier: MIT
// Every key that the page takes for itself, in one map: its names as
// aria-keyshortcuts writes them, where it is taken, what it does and the
// button it stands for, which is given its first name to tell a screen
// reader. An action that returns false leaves the key to the browser, as
// does a key pressed while an input method composes.
import { term } from './terminal.js';
import { copy } from './clipboard.js';
import { field, endInput, interrupt, eraseLine } from './field.js';
import { saveSession, copySession } from './session.js';
import { takeStep, moveAlongStrip } from './controls.js';

// Where a key is taken: anywhere; at the line's field; wherever a person
// types, the line's field or anything but another text field; or on a bit
// of the strip, whose number `bit` is.
const anywhere = () => true;
const atLine = (target) => target === field;
const typing = (target) => target === field || !target.matches('input, textarea');
const onBit = (target) => target.matches('#bit-strip .bit');
const bitOf = (event) => Number(event.target.dataset.bit);

// Ctrl-C copies the selection, where there is one, as Windows Terminal
// does, and leaves the program running; else it stops the program.
function copyOrStop() {
  if (document.activeElement === field && field.selectionStart !== field.selectionEnd)
    return false; // the browser copies it
  if (term.hasSelection()) {
    copy(term.getSelection());
    term.clearSelection();
  } else if (!window.getSelection().isCollapsed) {
    return false;
  } else {
    interrupt();
  }
}

const keys = [
  // At the line, as at a terminal (Ctrl-U erases the line).
  [['Control+C', 'Control+Shift+C'], typing, copyOrStop, 'stop'],
  [['Control+D', 'Control+Shift+D'], typing, endInput, 'end-input'],
  [['Control+U', 'Control+Shift+U'], typing, eraseLine],
  // The scrollback, a page and its ends.
  [['Shift+PageUp'], atLine, () => term.scrollPages(-1)],
  [['Shift+PageDown'], atLine, () => term.scrollPages(1)],
  [['Shift+Home'], atLine, () => term.scrollToTop()],
  [['Shift+End'], atLine, () => term.scrollToBottom()],
  // The session.
  [['Control+S'], anywhere, saveSession, 'save-session'],
  [['Control+Shift+S'], anywhere, copySession, 'copy-session'],
  // The panel's steps to the neighbours.
  [['Alt+ArrowDown'], anywhere, () => takeStep('next-down'), 'next-down'],
  [['Alt+ArrowUp'], anywhere, () => takeStep('next-up'), 'next-up'],
  [['Alt+Shift+ArrowDown'], anywhere, () => takeStep('exponent-down'), 'exponent-down'],
  [['Alt+Shift+ArrowUp'], anywhere, () => takeStep('exponent-up'), 'exponent-up'],
  // Along the strip's bits, 31 at the left.
  [['ArrowLeft', 'ArrowUp'], onBit, (event) => moveAlongStrip(bitOf(event), bitOf(event) + 1)],
  [['ArrowRight', 'ArrowDown'], onBit, (event) => moveAlongStrip(bitOf(event), bitOf(event) - 1)],
  [['Home'], onBit, (event) => moveAlongStrip(bitOf(event), 31)],
  [['End'], onBit, (event) => moveAlongStrip(bitOf(event), 0)],
];

function nameOf(event) {
  const key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
  return (event.ctrlKey ? 'Control+' : '') + (event.altKey ? 'Alt+' : '') + (event.shiftKey ? 'Shift+' : '') +
    (event.metaKey ? 'Meta+' : '') + key;
}

function take(event) {
  if (event.isComposing)
    return;
  const name = nameOf(event);
  const taken = keys.find(([names, where]) => names.includes(name) && where(event.target));
  if (taken && taken[2](event) !== false)
    event.preventDefault();
}

// A character, Enter or Backspace typed where no control has the keyboard
// goes to the line; so does a character typed on a bit of the strip, which
// takes Space and Enter itself.
function typeAtLine(event) {
  const typed = event.key.length === 1 || event.key === 'Enter' || event.key === 'Backspace';
  const charOnBit = event.key.length === 1 && event.key !== ' ' && event.target.closest &&
    event.target.closest('#bit-strip');
  if (typed && !event.ctrlKey && !event.altKey && !event.metaKey &&
      (document.activeElement === document.body || !document.activeElement || charOnBit))
    field.focus();
}

export function setUpKeys() {
  for (const [names, , , id] of keys)
    if (id)
      document.getElementById(id).setAttribute('aria-keyshortcuts', names[0]);
  document.addEventListener('keydown', typeAtLine, true);
  document.addEventListener('keydown', take);
}
