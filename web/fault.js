// SPDX-License-Identifier: MIT
// The notice that the page has stopped, for an error that nothing caught
// and for a browser without WebAssembly, where the page's script ends as
// the notice is shown, before anything else is started (page.js watches
// for faults first).
export function showFault(what) {
  const fault = document.getElementById('fault');
  fault.textContent = 'float-inspector has stopped: it cannot run in this browser.\n\n' +
    String(what && what.message || what) + '\n\nReloading the page starts it again.';
  fault.hidden = false;
}

export function watchForFaults() {
  window.addEventListener('error', function (event) {
    showFault(event.error || event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    showFault(event.reason);
  });
  // The listener above shows it.
  if (typeof WebAssembly !== 'object')
    throw new Error('This browser does not run WebAssembly.');
}
