// SPDX-License-Identifier: MIT
// The program's driver in cooked mode, between the field and the program:
// it starts the program, hands over a line at Enter, a paste line by line,
// echoing each as the program reads it, tells the status line and the
// panel of each report, and starts the program again once it has ended.
// It starts the page. The program, startFloatInspector(), is the page's
// script before this one.
// fault.js first: it ends the script where the browser cannot run the page.
import { showFault } from './fault.js';
import { term, fitTerminal, openTerminal } from './terminal.js';
import { field } from './field.js';
import * as FloatPanel from './panel.js';
import { keepReport, showReports } from './reports.js';
import './print.js';
import './scrolling.js';
import { record, typedByPerson } from './session.js';
import { withoutEscapes } from './escapes.js';
import { setUp as setUpControls, programIs } from './instrument.js';

const status = document.getElementById('status');
const endLine = '[float-inspector has ended: press Enter to start it again]';

// The terminal's output, batched: what is written between two frames goes
// to xterm.js as one write. Its callback comes once xterm.js has taken it.
let output = [], frame = 0, afterOutput = [];
export function show(text) {
  output.push(text);
  if (!frame)
    frame = requestAnimationFrame(flush);
}
function flush() {
  const text = output.join(''), then = afterOutput;
  frame = 0;
  output = [];
  afterOutput = [];
  const done = function () {
    then.forEach(function (call) { call(); });
  };
  if (text) {
    record(text);
    term.write(text, done);
  }
  else
    done();
}
function whenShown(call) {
  afterOutput.push(call);
  if (!frame)
    frame = requestAnimationFrame(flush);
}

const encoder = new TextEncoder();
export let program = null; // the run of the program, or null once it has ended

export function start() {
  const run = {
    queue: [],    // text handed over and not yet read, read forward from
    head: 0,      // queue[head] at at: lines, a line's start (Ctrl-D), or
    at: 0,        // an empty one, the end of input
    rest: null,   // the bytes of a line that did not fit the last read
    reader: null, // the read that waits: { room, give }
    slice: 0,     // until when the program may run on before the page draws
    heard: '',    // what the program wrote since it last cleared the screen
    typed: '',    // the line being handed over
    reported: '', // the line that the report on the screen is of, for the panel
    decoder: new TextDecoder(),
  };
  program = run;
  startFloatInspector({
    terminalWrite: function (bytes) {
      if (program !== run)
        return;
      const text = run.decoder.decode(bytes, { stream: true });
      run.heard += text;
      const clear = run.heard.lastIndexOf('\x1b[2J');
      if (clear > 0) { // a new report, of the line being handed over
        keepReport(run.heard.slice(0, clear));
        run.heard = run.heard.slice(clear);
        run.reported = run.typed;
      }
      show(text);
    },
    terminalRead: function (room, give) {
      run.reader = { room: room, give: give };
      handOver(run);
    },
    onAbort: showFault,
  }).then(function (module) {
    // main has run to its first read, where it waits.
    module.programEnded().then(function () {
      ended(run);
    }, function (error) {
      if (error && error.name === 'ExitStatus')
        ended(run);
      else
        showFault(error);
    });
  }, showFault);
}

// Gives the waiting read what it can take of the next line, echoing the
// line as it is read. A long paste runs a few milliseconds at a time, so
// that the page draws each frame and takes the keys.
function handOver(run) {
  if (!run.reader || program !== run)
    return;
  if (!run.rest && run.head === run.queue.length) {
    waitForPerson(run);
    return;
  }
  if (performance.now() > run.slice) {
    whenShown(function () {
      run.slice = performance.now() + 10;
      handOver(run);
    });
    return;
  }
  let bytes = run.rest;
  if (!bytes) {
    const text = run.queue[run.head];
    let end = text.indexOf('\n', run.at);
    end = end < 0 ? text.length : end + 1;
    const line = text.slice(run.at, end);
    if (end === text.length) {
      run.queue[run.head++] = null;
      run.at = 0;
      if (run.head === run.queue.length)
        run.queue = [], run.head = 0;
    } else {
      run.at = end;
    }
    show(line.endsWith('\n') ? line.slice(0, -1) + '\r\n' : line);
    run.typed = run.typed.endsWith('\n') ? line : run.typed + line;
    bytes = encoder.encode(line);
  }
  const reader = run.reader;
  run.reader = null;
  run.rest = bytes.length > reader.room ? bytes.subarray(reader.room) : null;
  reader.give(bytes.subarray(0, reader.room)); // the program runs on until its next read
}

// The program waits for the person: the status tells the latest report,
// the prompt names the field, the panel shows the report and the list the
// ones before it. An empty line read, as at the end of many a copied text,
// leaves them as they were.
function waitForPerson(run) {
  programIs('waiting');
  FloatPanel.show(run.heard, run.reported);
  showReports();
  const lines = withoutEscapes(run.heard)
    .split(/\r?\n/).map(function (line) { return line.trim(); })
    .filter(function (line) { return line; });
  announce(lines.slice(0, -1).join('\n'), lines[lines.length - 1]);
}
// Each said once: the status what is new, with the panel's minus sign,
// and the field's name the line it is typed after.
function announce(text, name) {
  if (text)
    status.textContent = text.replace(/-/g, '\u2212');
  if (name)
    field.setAttribute('aria-label', name);
}

export function ended(run) {
  if (program !== run)
    return;
  program = null;
  programIs('ended');
  show(endLine + '\r\n');
  cancelAnimationFrame(frame); // shown at once
  flush();
  keepReport(run.heard);
  showReports();
  announce(endLine, endLine);
}

// What the person typed or pasted in the field.
export function hand(text) {
  if (text)
    typedByPerson();
  pass(text);
}

function pass(text) {
  const run = program;
  programIs('busy');
  term.scrollToBottom();
  run.queue.push(text);
  if (run.reader)
    run.slice = performance.now() + 10;
  handOver(run);
}

// The panel's controls type their lines as a person types them: each shows
// in the terminal as it is read, and the field keeps what was typed there.
setUpControls(document.getElementById('panel-body'), function (text) {
  pass(text + '\n');
}, field);
// A resize that wraps or unwraps the prompt's row leaves xterm.js's cursor
// where it was in that row, and may cut the row short: the prompt is
// written again from the start of its row, the cursor after it. That row
// is looked for once the resizes have stopped and what was written before
// is on the screen, as a write is drawn a moment after it is made.
let settling = 0;
function rewritePrompt() {
  if (!program || !program.reader)
    return;
  const line = program.heard.slice(program.heard.lastIndexOf('\n') + 1);
  const buffer = term.buffer.active, start = line.slice(0, term.cols).trimEnd();
  for (let y = buffer.length - 1; start && y >= buffer.baseY; y--) {
    const row = buffer.getLine(y);
    if (!row.isWrapped && row.translateToString(true).startsWith(start)) {
      term.write('\x1b[' + (y - buffer.baseY + 1) + ';1H\x1b[J' + line);
      return;
    }
  }
}
term.onResize(function () {
  clearTimeout(settling);
  settling = setTimeout(function () {
    term.write('', rewritePrompt);
  }, 100);
});

// The page starts a step a task, so that a tap between them is answered
// at once: the terminal opened, fitted, then the program started (a line
// handed over before that has started it already).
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
