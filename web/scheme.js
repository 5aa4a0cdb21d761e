// SPDX-License-Identifier: MIT
// The terminal's colours: white on black, or black on white where the
// reader's browser asks for a light page (page.css does the same for the
// rest of the page), switched as that changes.
const light = () => window.matchMedia('(prefers-color-scheme: light)');

export function terminalTheme() {
  if (light().matches)
    return { background: '#ffffff', foreground: '#000000', selectionBackground: 'rgba(0, 80, 200, 0.3)' };
  return { background: '#000000', foreground: '#ffffff' };
}

export function onSchemeChange(call) {
  light().addEventListener('change', call);
}
