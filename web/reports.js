// SPDX-License-Identifier: MIT
// The reports before the one on the screen, as a list that a screen reader
// can go through (the terminal's rows are not shown to it), unseen. Taken
// as text as the program clears each, and drawn when it waits, as the
// status is: a paste of many lines costs one drawing. The list keeps the
// latest `most`.
export var most = 4000;
var list = document.getElementById('reports');
var waiting = []; // taken and not yet drawn, the latest `most` at most

// TEXT is what the program wrote before it cleared the screen.
export function keepReport(text) {
  var lines = text.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '').split(/\r?\n/)
    .filter(function (line) { return /^(Number: |As )/.test(line); });
  if (!lines.length)
    return;
  waiting.push(lines.join('\n').replace(/-/g, '\u2212'));
  if (waiting.length > 2 * most)
    waiting = waiting.slice(-most);
}

export function showReports() {
  var items = waiting.slice(-most).map(function (text) {
    var item = document.createElement('li');
    item.textContent = text;
    return item;
  });
  waiting = [];
  list.append(...items);
  for (var extra = list.childElementCount - most; extra > 0; extra--)
    list.firstElementChild.remove();
}
