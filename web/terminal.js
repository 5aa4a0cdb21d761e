// SPDX-License-Identifier: MIT
// The terminal's view: xterm.js shows the program's output, fitted to its
// box, its font shrunk on a narrow screen down to a floor. xterm.js and its
// fit addon are the page's scripts before this one. `term` is null until
// makeTerminal() has made it.
import { terminalTheme, onSchemeChange } from './scheme.js';
import { scrollbackLines } from './limits.js';

const fontFamily = '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace';
let box = null, probe = null, printing = null;
let scrollBarWidth = 14; // its scroll bar's, a finger's target on a touch screen (page.css)
export const touchScreen = () => window.matchMedia('(pointer: coarse)');

// The terminal fills its box. Where that is narrow, as on a phone, the
// font shrinks until the widest report (55 columns) and the cursor fit,
// but never below 12px nor below the least size the browser is set to:
// there the lines wrap. The font and the size in cells are worked out
// before xterm.js is given them, as xterm.js measures its cells (a
// canvas's width and height of W) and its fit addon fits them: each
// change of font draws every row again, and each resize rewraps them.
const widest = 56;
let metrics = null; // a canvas's, to measure the font on
function sizeFor() {
  const style = getComputedStyle(box), ratio = window.devicePixelRatio || 1;
  const width = parseInt(style.width) - scrollBarWidth, height = parseInt(style.height);
  const least = leastFontSize();
  let size = Math.max(16, least), cols, glyph;
  for (;;) {
    metrics.font = size + 'px ' + fontFamily;
    glyph = metrics.measureText('W');
    cols = cells(width, glyph.width);
    if (cols >= widest || size <= least)
      break;
    size--;
  }
  // Firefox before 116 gives no font box: a near guess, which the fit
  // corrects.
  const tall = glyph.fontBoundingBoxAscent + glyph.fontBoundingBoxDescent || 1.2 * size;
  const line = Math.ceil(tall * ratio);
  return { fontSize: size, least: least, cols: Math.max(2, cols), rows: cells(height, line / ratio) };
}
// A row's width is its cells' rounded to a whole pixel, each cell a share
// of it: the count is worked out again until it holds.
function cells(room, cell) {
  let count = Math.max(1, Math.floor(room / cell)), last = 0;
  for (let i = 0; i < 3 && count !== last; i++) {
    last = count;
    count = Math.max(1, Math.floor(room / (Math.round(cell * count) / count)));
  }
  return count;
}

export let term = null;
let fit = null;
export function makeTerminal() {
  box = document.getElementById('terminal');
  probe = document.getElementById('probe');
  printing = window.matchMedia('print');
  metrics = document.createElement('canvas').getContext('2d');
  if (touchScreen().matches)
    scrollBarWidth = 24;
  const initial = sizeFor();
  term = new Terminal({
    convertEol: true, // the driver's output processing: a line end starts the next line
    disableStdin: true,
    cursorInactiveStyle: 'none', // the field shows its own caret
    fontFamily: fontFamily,
    fontSize: initial.fontSize,
    cols: initial.cols,
    rows: initial.rows,
    // A cleared screen goes to the scrollback, as at tmux, VTE and PuTTY:
    // every report of a class's paste can be scrolled back to.
    scrollOnEraseInDisplay: true,
    scrollback: scrollbackLines,
    overviewRuler: scrollBarWidth === 24 ? { width: 24 } : {},
    theme: terminalTheme(),
  });
  onSchemeChange(function () {
    term.options.theme = terminalTheme();
  });
  fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  window.addEventListener('resize', fitTerminal);
  // The panel beside or below takes its share of the window as it opens,
  // folds or grows.
  new ResizeObserver(fitTerminal).observe(box);
  if (window.visualViewport)
    window.visualViewport.addEventListener('resize', fitTerminal);
}

// Opened as a task of its own (page.js), once it is made, with what needs
// it open.
export let screen = null;
const opened = [];
export function whenOpen(call) {
  opened.push(call);
}
export function openTerminal() {
  term.open(box);
  screen = box.querySelector('.xterm-screen');
  opened.forEach(function (call) { call(); });
}

// What lies over the terminal in its font is placed again after each fit.
let fitted = function () {};
export function afterFit(call) {
  fitted = call;
}
// The fit addon checks the size against xterm.js's own cells; where they
// are wider than worked out, the font shrinks on.
export function fitTerminal() {
  if (!screen || printing.matches)
    return; // not open yet; or printed, and not measurable: its rows are kept as they are
  if (mending) {
    fitAgain = true;
    return;
  }
  const wanted = sizeFor();
  let size = wanted.fontSize, dimensions;
  for (;;) {
    term.options.fontSize = size;
    dimensions = fit.proposeDimensions();
    if (!dimensions || dimensions.cols >= widest || size <= wanted.least)
      break;
    size--;
  }
  if (dimensions && (dimensions.cols !== term.cols || dimensions.rows !== term.rows))
    resize(dimensions.cols, dimensions.rows);
  fitted();
}

// After a resize, what mends the screen (the prompt written again,
// driver.js) is called, and calls back once its text is parsed. That text
// holds for the size it was worked out at: no other resize is made until
// then, and a fit asked for meanwhile, as a phone turned asks two, is made
// after it.
let mend = (done) => done(), mending = false, fitAgain = false;
export function afterResize(call) {
  mend = call;
}
function resize(cols, rows) {
  term.resize(cols, rows);
  mending = true;
  mend(function () {
    mending = false;
    if (fitAgain) {
      fitAgain = false;
      fitTerminal();
    }
  });
}
// xterm.js measures its font on a canvas, which knows nothing of the
// browser's least font size; the page's text does.
export function advance(size) {
  probe.style.fontSize = size + 'px';
  return probe.getBoundingClientRect().width / probe.textContent.length;
}
function leastFontSize() {
  return Math.max(12, Math.round(100 * advance(12) / advance(100)));
}
