// SPDX-License-Identifier: MIT
// Printing: the copy layer holds the screen's text, with the line being
// typed, which page.css prints in place of the terminal; the panel is
// printed whole, opened for it and folded again after it as it was.
import { copyLayer, screenText } from './copy-layer.js';
import { field } from './field.js';

let foldAfterPrint = null;
function beforePrint() {
  const panel = document.getElementById('panel');
  if (foldAfterPrint === null) {
    foldAfterPrint = !panel.open;
    panel.open = true;
  }
  copyLayer.textContent = screenText(field.value);
}
function afterPrint() {
  if (foldAfterPrint)
    document.getElementById('panel').open = false;
  foldAfterPrint = null;
}
export function setUpPrinting() {
  const printing = window.matchMedia('print');
  window.addEventListener('beforeprint', beforePrint);
  window.addEventListener('afterprint', afterPrint);
  printing.addEventListener('change', function () {
    if (printing.matches)
      beforePrint();
    else
      afterPrint();
  });
}
