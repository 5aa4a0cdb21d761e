// SPDX-License-Identifier: MIT
// The line's field. The line being typed is edited in the page's own text
// field, which sits at the terminal's cursor, so that the browser's editing
// serves every keyboard, input method and screen reader; what it hands
// over goes to the driver: a line at Enter, a paste's lines, and what
// Ctrl-D, Ctrl-C and the controls that stand for them do (keys.js).
import { term, screen, advance, afterFit, whenOpen, touchScreen } from './terminal.js';
import { copyLayer, showCopyLayer } from './copy-layer.js';
import { program, start, hand, show, ended } from './driver.js';

export let field = null; // the element, once setUpField() has run

// The field starts at the cursor and wraps at the end of the row, in the
// terminal's font and cells: its first line is indented by the cursor's
// column, and it covers only where its text goes. Its font is never
// below 16px, at which Safari on iOS would zoom the page into it; it is
// scaled down to the terminal's instead.
//
// A line longer than the rows below the prompt moves the screen up, as a
// terminal's echo would scroll it, until the prompt's row is at the top;
// the field ends before the terminal's scroll bar.
let glyphFont = 0, glyph; // the field's font size, and its glyphs' width at it
let raised = 0; // the rows the screen is moved up by
let scrollBar = null; // the terminal's, once it is open
let placing = 0; // the frame the field is to be placed at, once it scrolls
function place() {
  if (!screen) // not open yet
    return;
  const buffer = term.buffer.active, box = screen.getBoundingClientRect();
  const width = box.width / term.cols, height = box.height / term.rows;
  let row = buffer.baseY + buffer.cursorY - buffer.viewportY, column = buffer.cursorX;
  const size = Math.max(16, term.options.fontSize), scale = term.options.fontSize / size;
  const top = box.top + raised * height;
  if (column >= term.cols) // the next character starts the next row
    row++, column = 0;
  let lines = Math.max(1, Math.ceil((column + field.value.length) / term.cols));
  raised = row >= 0 && row < term.rows ? Math.max(0, Math.min(row, row + lines - term.rows)) : 0;
  screen.style.transform = raised ? 'translateY(' + -raised * height + 'px)' : '';
  row -= raised;
  lines = Math.min(lines, Math.max(1, term.rows - row));
  const indent = column * width / scale, line = height / scale;
  let right = (term.cols + 0.25) * width;
  const bottom = lines * line;
  if (scrollBar)
    right = Math.max(term.cols * width + 0.5, Math.min(right, scrollBar.getBoundingClientRect().left - box.left));
  right /= scale;
  field.style.left = box.left + 'px';
  field.style.top = top + row * height + 'px';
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
  // Unseen until the program has written, so that it first shows after the
  // prompt, and where the cursor is off the screen.
  const written = buffer.baseY + buffer.cursorY + buffer.cursorX > 0;
  field.style.opacity = written && row >= 0 && row < term.rows ? '1' : '0';
  if (lines * term.cols >= column + field.value.length)
    field.scrollTop = 0; // all of it in view: its start stays at the prompt
  showCopyLayer(box, height);
}

// Enter hands over the line: the field takes no line end.
function enter() {
  if (!program) {
    field.value = '';
    start();
    return;
  }
  const line = field.value;
  field.value = '';
  hand(line + '\n');
}

// A paste of many lines: each line is handed over in turn, and the text
// after the last line end stays in the field.
function paste(event) {
  const text = event.clipboardData && event.clipboardData.getData('text/plain');
  if (text && /[\r\n]/.test(text)) {
    event.preventDefault();
    insertLines(text);
  }
}
// The same for text of many lines that comes with no paste event, as from
// an on-screen keyboard's clipboard or a drop: the field would join its
// lines with spaces.
function beforeInput(event) {
  if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
    event.preventDefault();
    enter();
    return;
  }
  let text = event.data;
  if (!text && event.dataTransfer)
    text = event.dataTransfer.getData('text/plain');
  if (event.isComposing || !text || !/[\r\n]/.test(text) || !event.cancelable)
    return;
  event.preventDefault();
  insertLines(text);
}
function insertLines(text) {
  if (!program) {
    field.value = '';
    start();
    return;
  }
  const value = field.value, from = field.selectionStart, to = field.selectionEnd;
  const after = value.slice(to);
  text = (value.slice(0, from) + text).replace(/\r\n?/g, '\n')
    .replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '');
  const last = text.lastIndexOf('\n') + 1, caret = text.length - last;
  field.value = text.slice(last) + after;
  field.setSelectionRange(caret, caret);
  hand(text.slice(0, last));
}

// Nothing runs to take what is typed once the program has ended. A line
// end that came in all the same is taken as typed.
function input() {
  if (!program) {
    field.value = '';
  } else if (/[\r\n]/.test(field.value)) {
    const text = field.value;
    field.value = '';
    insertLines(text);
  }
  term.scrollToBottom();
  place();
}

// Ctrl-D: at an empty line the end of input; else what is typed so far.
export function endInput() {
  if (!program)
    return;
  const line = field.value;
  field.value = '';
  hand(line);
}

// Ctrl-C: the program ends, and what is queued is dropped.
export function interrupt() {
  const run = program;
  if (!run)
    return;
  show(field.value + '^C\r\n');
  field.value = '';
  ended(run);
}

// Ctrl-U: the line erased as the field's own edit, which undo brings back.
export function eraseLine() {
  field.select();
  if (document.activeElement !== field || !document.execCommand('delete'))
    field.value = '';
}

// A tap or click that selects nothing gives the keyboard back to the line,
// but on a control (a field, the fold, a button): the panel's buttons give
// it back themselves once a click has pressed them (controls.js). A key
// typed where no control has the keyboard goes there too (keys.js), as
// after a selection in the panel.
export function focusField() {
  if (!term.hasSelection() && window.getSelection().isCollapsed)
    field.focus();
}

export function setUpField() {
  field = document.getElementById('line');
  field.addEventListener('paste', paste);
  field.addEventListener('beforeinput', beforeInput);
  field.addEventListener('input', input);
  afterFit(function () {
    glyphFont = 0; // the glyphs measured again
    place();
  });
  term.onRender(place);
  // A clear scrolls the screen away row by row: the field is placed once
  // the frame is drawn.
  term.onScroll(function () {
    if (!placing)
      placing = requestAnimationFrame(function () {
        placing = 0;
        place();
      });
  });
  document.addEventListener('mouseup', function (event) {
    if (!event.target.closest('button, summary, a, input, textarea, select'))
      focusField();
  });
  copyLayer.addEventListener('click', focusField);
  touchScreen().addEventListener('change', place);
  // xterm.js's own text area takes no keys here: out of the tab order and
  // of what a screen reader is shown.
  whenOpen(function () {
    term.textarea.tabIndex = -1;
    term.textarea.setAttribute('aria-hidden', 'true');
    term.textarea.addEventListener('focus', function () { field.focus(); });
    scrollBar = document.querySelector('#terminal .xterm-scrollable-element > .scrollbar.vertical');
  });
}
