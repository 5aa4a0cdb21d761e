// SPDX-License-Identifier: MIT
// A text copied to the clipboard: by the Clipboard API where the browser
// gives it, else as a selection copied, the focus given back after it.
export function copy(text) {
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(text).catch(function () { copyBySelection(text); });
  else
    copyBySelection(text);
}

function copyBySelection(text) {
  const had = document.activeElement;
  const area = document.createElement('textarea');
  area.value = text;
  document.body.appendChild(area);
  area.select();
  document.execCommand('copy');
  area.remove();
  if (had)
    had.focus();
}
