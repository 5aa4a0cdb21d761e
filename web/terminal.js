// SPDX-License-Identifier: MIT
// The terminal's view: xterm.js shows the program's output, fitted to its
// box, its font shrunk on a narrow screen down to a floor. xterm.js and its
// fit addon are the page's scripts before this one.
import { terminalTheme, onSchemeChange } from './scheme.js';
import { scrollbackLines } from './limits.js';

const probe = document.getElementById('probe');
const box = document.getElementById('terminal');
const fontFamily = '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace';
// Its scroll bar, a finger's target on a touch screen (page.css).
const scrollBarWidth = window.matchMedia('(pointer: coarse)').matches ? 24 : 14;

// The terminal fills its box. Where that is narrow, as on a phone, the
// font shrinks until the widest report (55 columns) and the cursor fit,
// but never below 12px nor below the least size the browser is set to:
// there the lines wrap. The font and the size in cells are worked out
// before xterm.js is given them, as xterm.js measures its cells (a
// canvas's width and height of W) and its fit addon fits them: each
// change of font draws every row again, and each resize rewraps them.
const widest = 56;
const metrics = document.createElement('canvas').getContext('2d');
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

const initial = sizeFor();
export const term = new Terminal({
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
const fit = new FitAddon.FitAddon();
term.loadAddon(fit);

const printing = window.matchMedia('print');

// Opened as a task of its own (page.js), with what needs it open.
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
    term.resize(dimensions.cols, dimensions.rows);
  fitted();
}
window.addEventListener('resize', fitTerminal);
// The panel beside or below takes its share of the window as it opens,
// folds or grows.
new ResizeObserver(fitTerminal).observe(box);
if (window.visualViewport)
  window.visualViewport.addEventListener('resize', fitTerminal);

// xterm.js measures its font on a canvas, which knows nothing of the
// browser's least font size; the page's text does.
export function advance(size) {
  probe.style.fontSize = size + 'px';
  return probe.getBoundingClientRect().width / probe.textContent.length;
}
function leastFontSize() {
  return Math.max(12, Math.round(100 * advance(12) / advance(100)));
}
