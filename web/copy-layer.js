// SPDX-License-Identifier: MIT
// The copy layer. On a touch screen the terminal's rows take no touch
// selection, so the same text lies over them, unseen until the browser's
// own selection shows it. The field's place() lays it at each frame.
import { term } from './terminal.js';

export var copyLayer = document.getElementById('copy');
export var coarse = window.matchMedia('(pointer: coarse)');
export function showCopyLayer(box, height) {
  if (!coarse.matches)
    return;
  var text = screenText('');
  if (copyLayer.textContent !== text) // a new text would drop the selection
    copyLayer.textContent = text;
  copyLayer.style.left = box.left + 'px';
  copyLayer.style.top = box.top + 'px';
  copyLayer.style.width = box.width + 'px';
  copyLayer.style.font = term.options.fontSize + 'px/' + height + 'px ' + term.options.fontFamily;
}

// The rows in view as text, with TYPED, the line being typed, after the
// prompt.
export function screenText(typed) {
  var buffer = term.buffer.active, rows = [];
  for (var i = 0; i < term.rows; i++) {
    var line = buffer.getLine(buffer.viewportY + i);
    rows.push(line ? line.translateToString(true) : '');
  }
  var cursor = buffer.baseY + buffer.cursorY - buffer.viewportY;
  if (typed && cursor >= 0 && cursor < term.rows)
    rows[cursor] = rows[cursor].padEnd(buffer.cursorX) + typed;
  return rows.join('\n').replace(/\n+$/, '');
}
