// SPDX-License-Identifier: MIT
// The program's driver in cooked mode, between the field and the program:
// it starts the program, hands over a line at Enter, a paste line by line,
// echoing each as the program reads it, keeps each report, tells page.js
// when the program is busy, waits for the person or has ended, and starts
// it again once it has ended. The program, startFloatInspector(), is the
// page's script before this one.
import { showFault } from './fault.js';
import { term, afterResize } from './terminal.js';
import { keepReport } from './reports.js';
import { record, typedByPerson } from './session.js';

const endLine = '[float-inspector has ended: press Enter to start it again]';
// What page.js is told: busy(), waiting(heard, reported, fromBits) and
// ended(endLine).
let tell = null;

// The terminal's output, batched: what is written between two frames goes
// to xterm.js as one write. What waits for it is called once xterm.js has
// parsed it, and every write before it.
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
  if (text)
    record(text);
  term.write(text, done);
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
    queue: [],    // what was handed over and not yet read, each { text,
    head: 0,      // fromBits }, read forward from queue[head] at at: lines, a
    at: 0,        // line's start (Ctrl-D), or an empty one, the end of input
    rest: null,   // the bytes of a line that did not fit the last read
    reader: null, // the read that waits: { room, give }
    slice: 0,     // until when the program may run on before the page draws
    heard: '',    // what the program wrote since it last cleared the screen
    typed: '',    // the line being handed over
    typedFromBits: false, // whether it is the text of bits the panel made
    reported: '', // the line that the report on the screen is of, for the panel
    reportedFromBits: false,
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
        run.reportedFromBits = run.typedFromBits;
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
    const { text, fromBits } = run.queue[run.head];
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
    if (!run.typed || run.typed.endsWith('\n'))
      run.typed = '', run.typedFromBits = fromBits;
    run.typed += line;
    bytes = encoder.encode(line);
  }
  const reader = run.reader;
  run.reader = null;
  run.rest = bytes.length > reader.room ? bytes.subarray(reader.room) : null;
  reader.give(bytes.subarray(0, reader.room)); // the program runs on until its next read
}

// The program waits for the person. An empty line read, as at the end of
// many a copied text, leaves what the page shows as it was.
function waitForPerson(run) {
  tell.waiting(run.heard, run.reported, run.reportedFromBits);
}

export function ended(run) {
  if (program !== run)
    return;
  program = null;
  show(endLine + '\r\n');
  cancelAnimationFrame(frame); // shown at once
  flush();
  keepReport(run.heard);
  tell.ended(endLine);
}

// What the person typed or pasted in the field.
export function hand(text) {
  if (text)
    typedByPerson();
  pass(text);
}

// A line that the panel's controls type, as a person types it: it shows
// in the terminal as it is read, and the field keeps what was typed there.
// FROMBITS: whether it is the text of bits that the panel made.
export function typeLine(text, fromBits) {
  pass(text + '\n', fromBits);
}

function pass(text, fromBits = false) {
  const run = program;
  tell.busy();
  term.scrollToBottom();
  run.queue.push({ text, fromBits });
  if (run.reader)
    run.slice = performance.now() + 10;
  handOver(run);
}

// A resize that wraps or unwraps the prompt's row leaves xterm.js's cursor
// where it was in that row, and may cut the row short: the prompt is
// written again from the start of its row, the cursor after it, once what
// the program wrote before is parsed.
function mendPrompt(done) {
  whenShown(function () {
    term.write(promptAgain(), done);
  });
}
function promptAgain() {
  if (!program || !program.reader)
    return '';
  const line = program.heard.slice(program.heard.lastIndexOf('\n') + 1);
  const buffer = term.buffer.active, start = line.slice(0, term.cols).trimEnd();
  for (let y = buffer.length - 1; start && y >= buffer.baseY; y--) {
    const row = buffer.getLine(y);
    if (!row.isWrapped && row.translateToString(true).startsWith(start))
      return '\x1b[' + (y - buffer.baseY + 1) + ';1H\x1b[J' + line;
  }
  return '';
}

export function setUpDriver(what) {
  tell = what;
  afterResize(mendPrompt);
}
