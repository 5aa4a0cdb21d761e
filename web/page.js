// SPDX-License-Identifier: MIT
// The page's script: each module sets itself up only when it is asked to,
// and here they are put together, in this order:
//  1. the watch for faults, which ends the script where the browser cannot
//     run the page;
//  2. the terminal made, and what lies over it or takes its text: the copy
//     layer, the line's field, the scrolling, printing;
//  3. the session kept, the panel and its controls, the driver of the
//     program and what it tells, the buttons below the terminal, the keys;
//  4. a task at a time, so that a tap between them is answered at once:
//     the terminal opened, fitted and given the keyboard, then the program
//     started (a line handed over before that has started it already).
import { watchForFaults } from './fault.js';
import { makeTerminal, openTerminal, fitTerminal } from './terminal.js';
import { setUpCopyLayer } from './copy-layer.js';
import { field, setUpField, endInput, interrupt } from './field.js';
import { setUpScrolling } from './scrolling.js';
import { setUpPrinting } from './print.js';
import { setUpSession, saveSession, copySession } from './session.js';
import { setUpPanel, showPanel } from './panel.js';
import { setUpControls, programIs } from './controls.js';
import { practiceReported } from './practice-form.js';
import { program, start, typeLine, setUpDriver } from './driver.js';
import { showReports } from './reports.js';
import { withoutEscapes } from './escapes.js';
import { setUpKeys } from './keys.js';

watchForFaults();

makeTerminal();
setUpCopyLayer();
setUpField();
setUpScrolling();
setUpPrinting();

setUpSession();
setUpPanel();
setUpControls(document.getElementById('panel-body'), typeLine, field);

// Each thing said once: the status what is new, with the panel's minus
// sign, and the field's name the line it is typed after.
const status = document.getElementById('status');
function announce(text, name) {
  if (text)
    status.textContent = text.replace(/-/g, '\u2212');
  if (name)
    field.setAttribute('aria-label', name);
}
setUpDriver({
  busy() {
    programIs('busy');
  },
  // The status tells the latest report, the prompt names the field, the
  // panel shows the report and the list the ones before it.
  waiting(heard, reported, fromBits) {
    programIs('waiting');
    const bits = showPanel(heard, reported, fromBits);
    showReports();
    const lines = withoutEscapes(heard)
      .split(/\r?\n/).map(function (line) { return line.trim(); })
      .filter(function (line) { return line; });
    announce(lines.slice(0, -1).join('\n'), lines[lines.length - 1]);
    // An answer that waited for this report is judged, and said last.
    practiceReported(bits, reported);
  },
  ended(endLine) {
    programIs('ended');
    showReports();
    announce(endLine, endLine);
  },
});

// The controls below the terminal (on touch screens, which have no Ctrl
// key, those for Ctrl-D and Ctrl-C). They keep the focus in the field, and
// the on-screen keyboard open.
for (const [id, action] of [['end-input', endInput], ['stop', interrupt], ['save-session', saveSession],
  ['copy-session', copySession]]) {
  const button = document.getElementById(id);
  button.addEventListener('mousedown', function (event) { event.preventDefault(); });
  button.addEventListener('click', function () {
    action();
    field.focus();
  });
}
setUpKeys();

const steps = [openTerminal, function () {
  fitTerminal();
  field.focus();
}, function () {
  if (!program)
    start();
}];
setTimeout(function next() {
  steps.shift()();
  if (steps.length)
    setTimeout(next);
});
