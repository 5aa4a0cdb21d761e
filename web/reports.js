// SPDX-License-Identifier: MIT
// The reports before the one on the screen, as a list that a screen reader
// can go through (the terminal's rows are not shown to it), unseen. Taken
// as text as the program clears each, and drawn when it waits, as the
// status is. The list keeps the latest listedReports.
import { listedReports as most } from './limits.js';
import { withoutEscapes } from './escapes.js';

let waiting = []; // taken and not yet drawn, the latest `most` at most

// TEXT is what the program wrote before it cleared the screen.
export function keepReport(text) {
  const lines = withoutEscapes(text).split(/\r?\n/)
    .filter(function (line) { return /^(Number: |As )/.test(line); });
  if (!lines.length)
    return;
  waiting.push(lines.join('\n').replace(/-/g, '\u2212'));
  if (waiting.length > 2 * most)
    waiting = waiting.slice(-most);
}

// Drawn a share at a time, each a task of its own, so that a paste of many
// lines shows its last report at once and the page still takes the keys.
let drawing = 0;
const share = 250;
export function showReports() {
  if (!drawing)
    drawing = setTimeout(drawSome);
}
function drawSome() {
  const list = document.getElementById('reports');
  drawing = 0;
  if (waiting.length > most)
    waiting = waiting.slice(-most);
  const items = waiting.splice(0, share).map(function (text) {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  });
  list.append(...items);
  for (let extra = list.childElementCount - most; extra > 0; extra--)
    list.firstElementChild.remove();
  if (waiting.length)
    drawing = setTimeout(drawSome);
}
