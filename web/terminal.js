// SPDX-License-Identifier: MIT
// The terminal's view: xterm.js shows the program's output, fitted to its
// box, its font shrunk on a narrow screen down to a floor. xterm.js and its
// fit addon are the page's scripts before this one.
var probe = document.getElementById('probe');

export var term = new Terminal({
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
export var screen = document.querySelector('#terminal .xterm-screen');

// The terminal fills its box. Where that is narrow, as on a phone, the
// font shrinks until the widest report (55 columns) and the cursor fit,
// but never below 12px nor below the least size the browser is set to:
// there the lines wrap. The size is found first and the terminal resized
// once: each resize rewraps the rows.
var widest = 56;
// What lies over the terminal in its font is placed again after each fit.
var fitted = function () {};
export function afterFit(call) {
  fitted = call;
}
export function fitTerminal() {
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
  fitted();
}
window.addEventListener('resize', fitTerminal);
// The panel beside or below takes its share of the window as it opens,
// folds or grows.
new ResizeObserver(fitTerminal).observe(document.getElementById('terminal'));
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
