// SPDX-License-Identifier: MIT
// The page's console. xterm.js shows the terminal's output; the line being
// typed is edited in the page's own text field, which sits at the
// terminal's cursor, so that the browser's editing serves every keyboard,
// input method and screen reader. This script is the driver in cooked mode,
// between the field and the program: it hands over a line at Enter, a paste
// line by line, echoing each as the program reads it, takes Ctrl-D for the
// end of input and Ctrl-C for the interrupt, and starts the program again
// once it has ended.
// page.html runs it in a function of its own.
var fault = document.getElementById('fault');
function showFault(what) {
  fault.textContent = 'float-inspector has stopped: it cannot run in this browser.\n\n' +
    String(what && what.message || what) + '\n\nReloading the page starts it again.';
  fault.hidden = false;
}
window.addEventListener('error', function (event) {
  showFault(event.error || event.message);
});
window.addEventListener('unhandledrejection', function (event) {
  showFault(event.reason);
});
if (typeof WebAssembly !== 'object') {
  showFault('This browser does not run WebAssembly.');
  return;
}

var field = document.getElementById('line');
var status = document.getElementById('status');
var copyLayer = document.getElementById('copy');
var probe = document.getElementById('probe');
var coarse = window.matchMedia('(pointer: coarse)');

var term = new Terminal({
  convertEol: true, // the driver's output processing: a line end starts the next line
  disableStdin: true,
  cursorInactiveStyle: 'none', // the field shows its own caret
  fontFamily: '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace',
  // A cleared screen goes to the scrollback, as at tmux, VTE and PuTTY:
  // every report of a class's paste can be scrolled back to.
  scrollOnEraseInDisplay: true,
  scrollback: 20000,
});
var fit = new FitAddon.FitAddon();
term.loadAddon(fit);
term.open(document.getElementById('terminal'));
var screen = document.querySelector('#terminal .xterm-screen');
var endLine = '[float-inspector has ended: press Enter to start it again]';

// The terminal fills its box. Where that is narrow, as on a phone, the
// font shrinks until the widest report (55 columns) and the cursor fit,
// but never below 12px nor below the least size the browser is set to:
// there the lines wrap. The size is found first and the terminal resized
// once: each resize rewraps the rows.
var widest = 56;
function fitTerminal() {
  var least = leastFontSize(), size = Math.max(16, least), dimensions;
  for (;;) {
    term.options.fontSize = size;
    dimensions = fit.proposeDimensions();
    if (!dimensions || dimensions.cols >= widest || size <= least)
      break;
    size--;
  }
  if (dimensions && (dimensions.cols !== term.cols || dimensions.rows !== term.rows))
    term.resize(dimensions.cols, dimensions.rows);
  glyphFont = 0;
  place();
}
window.addEventListener('resize', fitTerminal);
// The panel beside or below takes its share of the window as it opens,
// folds or grows.
new ResizeObserver(fitTerminal).observe(document.getElementById('terminal'));
if (window.visualViewport)
  window.visualViewport.addEventListener('resize', fitTerminal);

// xterm.js measures its font on a canvas, which knows nothing of the
// browser's least font size; the page's text does.
function advance(size) {
  probe.style.fontSize = size + 'px';
  return probe.getBoundingClientRect().width / probe.textContent.length;
}
function leastFontSize() {
  return Math.max(12, Math.round(100 * advance(12) / advance(100)));
}

// The field starts at the cursor and wraps at the end of the row, in the
// terminal's font and cells: its first line is indented by the cursor's
// column, and it covers only where its text goes. Its font is never
// below 16px, at which Safari on iOS would zoom the page into it; it is
// scaled down to the terminal's instead.
var glyphFont = 0, glyph; // the field's font size, and its glyphs' width at it
function place() {
  var buffer = term.buffer.active, box = screen.getBoundingClientRect();
  var width = box.width / term.cols, height = box.height / term.rows;
  var row = buffer.baseY + buffer.cursorY - buffer.viewportY, column = buffer.cursorX;
  var size = Math.max(16, term.options.fontSize), scale = term.options.fontSize / size;
  if (column >= term.cols) // the next character starts the next row
    row++, column = 0;
  var lines = Math.ceil((column + field.value.length) / term.cols);
  lines = Math.max(1, Math.min(lines, term.rows - row));
  var indent = column * width / scale, line = height / scale;
  var right = (term.cols + 0.25) * width / scale, bottom = lines * line;
  field.style.left = box.left + 'px';
  field.style.top = box.top + row * height + 'px';
  field.style.width = right + 'px';
  field.style.height = bottom + 'px';
  field.style.fontSize = size + 'px';
  field.style.lineHeight = line + 'px';
  if (glyphFont !== size)
    glyph = advance(glyphFont = size);
  field.style.letterSpacing = width / scale - glyph + 'px';
  field.style.textIndent = indent + 'px';
  field.style.clipPath = 'polygon(' + [[indent, 0], [right, 0], [right, bottom], [0, bottom],
    [0, line], [indent, line]].map(function (at) { return at[0] + 'px ' + at[1] + 'px'; }) + ')';
  field.style.transform = 'scale(' + scale + ')';
  field.style.opacity = row >= 0 && row < term.rows ? '' : '0';
  if (coarse.matches)
    showCopyLayer(box, height);
}
// A clear scrolls the screen away row by row: the field is placed once
// the frame is drawn.
var placing = 0;
term.onRender(place);
term.onScroll(function () {
  if (!placing)
    placing = requestAnimationFrame(function () {
      placing = 0;
      place();
    });
});

// On a touch screen the terminal's rows take no touch selection, so the
// same text lies over them, unseen until the browser's own selection
// shows it.
function showCopyLayer(box, height) {
  var buffer = term.buffer.active, rows = [];
  for (var i = 0; i < term.rows; i++) {
    var line = buffer.getLine(buffer.viewportY + i);
    rows.push(line ? line.translateToString(true) : '');
  }
  var text = rows.join('\n').replace(/\n+$/, '');
  if (copyLayer.textContent !== text) // a new text would drop the selection
    copyLayer.textContent = text;
  copyLayer.style.left = box.left + 'px';
  copyLayer.style.top = box.top + 'px';
  copyLayer.style.width = box.width + 'px';
  copyLayer.style.font = term.options.fontSize + 'px/' + height + 'px ' + term.options.fontFamily;
}

// The terminal's output, batched: what is written between two frames goes
// to xterm.js as one write. Its callback comes once xterm.js has taken it.
var output = [], frame = 0, afterOutput = [];
function show(text) {
  output.push(text);
  if (!frame)
    frame = requestAnimationFrame(flush);
}
function flush() {
  var text = output.join(''), then = afterOutput;
  frame = 0;
  output = [];
  afterOutput = [];
  var done = function () {
    then.forEach(function (call) { call(); });
  };
  if (text)
    term.write(text, done);
  else
    done();
}
function whenShown(call) {
  afterOutput.push(call);
  if (!frame)
    frame = requestAnimationFrame(flush);
}

// Ctrl-C copies the selection, where there is one, as Windows Terminal
// does, and leaves the program running.
function copy(text) {
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(text).catch(function () { copyBySelection(text); });
  else
    copyBySelection(text);
}
function copyBySelection(text) {
  var area = document.createElement('textarea');
  area.value = text;
  document.body.appendChild(area);
  area.select();
  document.execCommand('copy');
  area.remove();
  field.focus();
}

var encoder = new TextEncoder();
var program = null; // the run of the program, or null once it has ended

function start() {
  var run = {
    queue: [],    // text handed over and not yet read, read forward from
    head: 0,      // queue[head] at at: lines, a line's start (Ctrl-D), or
    at: 0,        // an empty one, the end of input
    rest: null,   // the bytes of a line that did not fit the last read
    reader: null, // the read that waits: { room, give }
    slice: 0,     // until when the program may run on before the page draws
    heard: '',    // what the program wrote since it last cleared the screen
    typed: '',    // the line handed over last, for the panel
    decoder: new TextDecoder(),
  };
  program = run;
  startFloatInspector({
    terminalWrite: function (bytes) {
      if (program !== run)
        return;
      var text = run.decoder.decode(bytes, { stream: true });
      run.heard += text;
      var clear = run.heard.lastIndexOf('\x1b[2J');
      if (clear > 0)
        run.heard = run.heard.slice(clear);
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
  var bytes = run.rest;
  if (!bytes) {
    var text = run.queue[run.head], end = text.indexOf('\n', run.at);
    end = end < 0 ? text.length : end + 1;
    var line = text.slice(run.at, end);
    if (end === text.length) {
      run.queue[run.head++] = null;
      run.at = 0;
      if (run.head === run.queue.length)
        run.queue = [], run.head = 0;
    } else {
      run.at = end;
    }
    show(line.endsWith('\n') ? line.slice(0, -1) + '\r\n' : line);
    // The line the report is of: an empty one gives none.
    if (!run.typed.endsWith('\n'))
      run.typed += line;
    else if (line.trim())
      run.typed = line;
    bytes = encoder.encode(line);
  }
  var reader = run.reader;
  run.reader = null;
  run.rest = bytes.length > reader.room ? bytes.subarray(reader.room) : null;
  reader.give(bytes.subarray(0, reader.room)); // the program runs on until its next read
}

// The program waits for the person: the status tells the latest report
// and the prompt, which also names the field, and the panel shows it. An
// empty line read, as at the end of many a copied text, leaves them as
// they were.
function waitForPerson(run) {
  FloatPanel.show(run.heard, run.typed);
  var lines = run.heard.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '')
    .split(/\r?\n/).map(function (line) { return line.trim(); })
    .filter(function (line) { return line; });
  announce(lines.join('\n'));
}
function announce(text) {
  if (!text)
    return;
  status.textContent = text;
  field.setAttribute('aria-label', text.slice(text.lastIndexOf('\n') + 1));
}

function ended(run) {
  if (program !== run)
    return;
  program = null;
  show(endLine + '\r\n');
  cancelAnimationFrame(frame); // shown at once
  flush();
  announce(endLine);
}

function hand(text) {
  var run = program;
  term.scrollToBottom();
  run.queue.push(text);
  if (run.reader)
    run.slice = performance.now() + 10;
  handOver(run);
}

// Enter hands over the line: the field takes no line end.
function enter() {
  if (!program) {
    field.value = '';
    start();
    return;
  }
  var line = field.value;
  field.value = '';
  hand(line + '\n');
}

// A paste of many lines: each line is handed over in turn, and the text
// after the last line end stays in the field.
field.addEventListener('paste', function (event) {
  var text = event.clipboardData && event.clipboardData.getData('text/plain');
  if (text && /[\r\n]/.test(text)) {
    event.preventDefault();
    insertLines(text);
  }
});
// The same for text of many lines that comes with no paste event, as from
// an on-screen keyboard's clipboard or a drop: the field would join its
// lines with spaces.
field.addEventListener('beforeinput', function (event) {
  if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
    event.preventDefault();
    enter();
    return;
  }
  var text = event.data;
  if (!text && event.dataTransfer)
    text = event.dataTransfer.getData('text/plain');
  if (event.isComposing || !text || !/[\r\n]/.test(text) || !event.cancelable)
    return;
  event.preventDefault();
  insertLines(text);
});
function insertLines(text) {
  if (!program) {
    field.value = '';
    start();
    return;
  }
  var value = field.value, from = field.selectionStart, to = field.selectionEnd;
  var after = value.slice(to);
  text = (value.slice(0, from) + text).replace(/\r\n?/g, '\n')
    .replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '');
  var last = text.lastIndexOf('\n') + 1, caret = text.length - last;
  field.value = text.slice(last) + after;
  field.setSelectionRange(caret, caret);
  hand(text.slice(0, last));
}

// Nothing runs to take what is typed once the program has ended. A line
// end that came in all the same is taken as typed.
field.addEventListener('input', function () {
  if (!program) {
    field.value = '';
  } else if (/[\r\n]/.test(field.value)) {
    var text = field.value;
    field.value = '';
    insertLines(text);
  }
  term.scrollToBottom();
  place();
});

// Ctrl-D: at an empty line the end of input; else what is typed so far.
function endInput() {
  if (!program)
    return;
  var line = field.value;
  field.value = '';
  hand(line);
}

// Ctrl-C: the program ends, and what is queued is dropped.
function interrupt() {
  var run = program;
  if (!run)
    return;
  show(field.value + '^C\r\n');
  field.value = '';
  ended(run);
}

// Shift-Page Up and Down page through the scrollback, as at a terminal.
field.addEventListener('keydown', function (event) {
  var page = { PageUp: -1, PageDown: 1 }[event.key];
  if (!page || !event.shiftKey || event.ctrlKey || event.altKey || event.metaKey)
    return;
  term.scrollPages(page);
  event.preventDefault();
});

document.addEventListener('keydown', function (event) {
  if (!event.ctrlKey || event.altKey || event.metaKey || event.isComposing ||
      event.target !== field && event.target.matches('input, textarea'))
    return;
  var key = event.key.toLowerCase();
  if (key === 'c') {
    if (document.activeElement === field && field.selectionStart !== field.selectionEnd)
      return; // the browser copies it
    if (term.hasSelection()) {
      copy(term.getSelection());
      term.clearSelection();
    } else if (!window.getSelection().isCollapsed) {
      return;
    } else {
      interrupt();
    }
  } else if (key === 'd') {
    endInput();
  } else if (key === 'u') {
    // Erased as the field's own edit, which undo brings back.
    field.select();
    if (document.activeElement !== field || !document.execCommand('delete'))
      field.value = '';
  } else {
    return;
  }
  event.preventDefault();
});

// The two controls for touch screens, which have no Ctrl key. They keep
// the focus in the field, and the on-screen keyboard open.
function control(id, action) {
  var button = document.getElementById(id);
  button.addEventListener('mousedown', function (event) { event.preventDefault(); });
  button.addEventListener('click', function () {
    action();
    field.focus();
  });
}
control('end-input', endInput);
control('stop', interrupt);

// A tap or click on the terminal goes to the field, unless it selected.
function focusField() {
  if (!term.hasSelection() && window.getSelection().isCollapsed)
    field.focus();
}
// xterm.js's own text area takes no keys here: out of the tab order and
// of what a screen reader is shown.
term.textarea.tabIndex = -1;
term.textarea.setAttribute('aria-hidden', 'true');
term.textarea.addEventListener('focus', function () { field.focus(); });
document.getElementById('terminal').addEventListener('mouseup', focusField);
copyLayer.addEventListener('click', focusField);
coarse.addEventListener('change', place);

fitTerminal();
field.focus();
start();
