// SPDX-License-Identifier: MIT
// Printing: the copy layer holds the screen's text, with the line being
// typed, which page.css prints in place of the terminal; the panel is
// printed whole, it and its Step by step opened for it and folded again
// after it as they were.
import { copyLayer, screenText } from './copy-layer.js';
import { field } from './field.js';

let foldAfterPrint = null; // what was opened for printing, or null
function beforePrint() {
  if (foldAfterPrint === null) {
    foldAfterPrint = [...document.querySelectorAll('#panel, #panel details')].filter((fold) => !fold.open);
    for (const fold of foldAfterPrint)
      fold.open = true;
  }
  copyLayer.textContent = screenText(field.value);
}
function afterPrint() {
  for (const fold of foldAfterPrint || [])
    fold.open = false;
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
