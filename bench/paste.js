// SPDX-License-Identifier: MIT
// Pastes the integers 1..N into the page through the real clipboard (copied
// from a scratch text area with Ctrl-A and Ctrl-C, pasted at the terminal
// with Ctrl-V) and prints, for each N, the seconds from the paste's key to
// the moment N's report stands at the top of the screen above the prompt,
// by the page's own clock, and then the JS heap in use where the engine
// tells it (Chromium, through the DevTools protocol; Firefox and WebKit do
// not show it to a driver): "N SECONDS HEAP-BYTES|-". A paste not done
// within the time-out prints "N not done within TIMEOUT s".
//
// usage: node paste.js PAGE.html chromium|firefox|webkit TIMEOUT-SECONDS N...
'use strict';
const path = require('node:path');
const { launch, withControl, withScratchArea } = require('../tests/page-browsers.js');

// The paste's start, at its key, and its end, once the last report is drawn.
function watchPaste(last) {
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey && event.key === 'v')
      window.pasteStart = performance.now();
  }, true);
  const done = () => {
    const rows = Array.from(document.querySelectorAll('.xterm-rows > div'), (row) => row.textContent);
    return rows[0] === 'Number: ' + last + '.000000' &&
      rows.some((row) => row.startsWith('Enter your floatnumber'));
  };
  const observer = new MutationObserver(() => {
    if (done()) {
      window.pasteEnd = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

async function paste(engine, page, count, timeout) {
  const session = await launch(engine, { refuse: false });
  try {
    const tab = await session.open(page, { width: 1000, height: 600 });
    await tab.waitForFunction(() => Array.from(document.querySelectorAll('.xterm-rows > div'))
      .some((row) => row.textContent.startsWith('Enter your floatnumber')), { timeout: 30000 });
    const text = Array.from({ length: count }, (_, i) => i + 1).join('\n') + '\n';
    await tab.evaluate(watchPaste, count);
    await withScratchArea(tab, text, ['a', 'c']);
    // A page busy in its script may not answer before the deadline, not
    // even to say that the key is taken.
    const deadline = Date.now() + timeout * 1000;
    const until = (promise) => Promise.race([promise,
      new Promise((resolve) => setTimeout(resolve, Math.max(0, deadline - Date.now())).unref())]);
    await until(withControl(tab, 'v'));
    let times;
    while (Date.now() < deadline) {
      times = await until(tab.evaluate(() => window.pasteEnd && [window.pasteStart, window.pasteEnd]));
      if (times)
        break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    if (!times)
      return count + ' not done within ' + timeout + ' s';
    const [start, end] = times;
    let heap = '-';
    if (engine === 'chromium')
      heap = (await tab.metrics()).JSHeapUsedSize;
    return count + ' ' + ((end - start) / 1000).toFixed(2) + ' ' + heap;
  } finally {
    await session.close();
  }
}

(async () => {
  const page = path.resolve(process.argv[2]);
  const engine = process.argv[3];
  const timeout = Number(process.argv[4]);
  for (const count of process.argv.slice(5).map(Number))
    console.log(await paste(engine, page, count, timeout));
})();
