// SPDX-License-Identifier: MIT
// The copy layer. On a touch screen the terminal's rows take no touch
// selection, so the same text lies over them, unseen until the browser's
// own selection shows it. The field's place() lays it at each frame.
import { term, touchScreen } from './terminal.js';

export let copyLayer = null; // the element, once setUpCopyLayer() has run
export function setUpCopyLayer() {
  copyLayer = document.getElementById('copy');
}

export function showCopyLayer(box, height) {
  if (!touchScreen().matches)
    return;
  const text = screenText('');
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
  const buffer = term.buffer.active, rows = [];
  for (let i = 0; i < term.rows; i++) {
    const line = buffer.getLine(buffer.viewportY + i);
    rows.push(line ? line.translateToString(true) : '');
  }
  const cursor = buffer.baseY + buffer.cursorY - buffer.viewportY;
  if (typed && cursor >= 0 && cursor < term.rows)
    rows[cursor] = rows[cursor].padEnd(buffer.cursorX) + typed;
  return rows.join('\n').replace(/\n+$/, '');
}
