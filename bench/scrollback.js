// SPDX-License-Identifier: MIT
// What the page's scrollback costs at each depth given, in Chromium (the
// one engine that shows its heap to a driver), on a phone held upright
// (390 x 844): a copy of the page with that depth (and without its policy,
// which would refuse the changed script) is opened, the integers
// 1..100,000 pasted through the real clipboard, which fills the
// scrollback; then the memory in use after a garbage collection (the JS
// heap and the array buffers' backing stores), beside
// that before the paste, and the phone turned sideways and back, each turn
// timed as xterm.js's resize, which rewraps every row kept. Prints a line
// a depth: "DEPTH PASTE-SECONDS HEAP-BEFORE HEAP-AFTER SIDEWAYS-MS BACK-MS".
//
// usage: node scrollback.js PAGE.html DEPTH...
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, withControl, withScratchArea } = require('../tests/page-browsers.js');

const upright = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const count = 100000;

// Times each resize of the terminal, and the paste from its key to the
// last report at the top of the screen, by the page's clock.
function watch(last) {
  window.resizes = [];
  let terminal;
  Object.defineProperty(window, 'Terminal', {
    configurable: true,
    get: () => terminal,
    set: (value) => {
      terminal = value;
      const resize = value.prototype.resize;
      value.prototype.resize = function (...size) {
        const start = performance.now();
        resize.apply(this, size);
        window.resizes.push(performance.now() - start);
      };
    },
  });
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey && event.key === 'v')
      window.pasteStart = performance.now();
  }, true);
  const observer = new MutationObserver(() => {
    const row = document.querySelector('.xterm-rows > div');
    if (row && row.textContent === 'Number: ' + last + '.000000') {
      window.pasteEnd = performance.now();
      observer.disconnect();
    }
  });
  document.addEventListener('DOMContentLoaded', () =>
    observer.observe(document.body, { childList: true, subtree: true, characterData: true }));
}

async function measure(html, depth) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-scrollback-'));
  const copy = path.join(folder, 'page.html');
  if (!/scrollback: \d+,/.test(html))
    throw new Error('the page sets no scrollback');
  fs.writeFileSync(copy, html.replace(/scrollback: \d+,/, 'scrollback: ' + depth + ',')
    .replace(/<meta http-equiv="Content-Security-Policy"[^>]*>/, ''));
  const session = await launch('chromium', { refuse: false });
  try {
    const tab = await session.open(copy, upright, new Function('(' + watch + ')(' + count + ')'));
    await tab.waitForFunction(() => document.querySelector('.xterm-rows').textContent.includes('Enter your'));
    const cdp = await tab.createCDPSession();
    // The JS heap and the array buffers' memory, where xterm.js keeps its rows.
    const heap = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const usage = await cdp.send('Runtime.getHeapUsage');
      return usage.usedSize + usage.backingStorageSize;
    };
    const before = await heap();
    await withScratchArea(tab, Array.from({ length: count }, (_, i) => i + 1).join('\n') + '\n', ['a', 'c']);
    await withControl(tab, 'v');
    await tab.waitForFunction(() => window.pasteEnd, { timeout: 300000, polling: 100 });
    const seconds = await tab.evaluate(() => (window.pasteEnd - window.pasteStart) / 1000);
    const after = await heap();
    const turns = [];
    for (const viewport of [{ ...upright, width: upright.height, height: upright.width }, upright]) {
      const resizes = await tab.evaluate(() => window.resizes.length);
      await tab.setViewport(viewport);
      await tab.waitForFunction((n) => window.resizes.length > n, {}, resizes);
      turns.push(await tab.evaluate(() => window.resizes[window.resizes.length - 1]));
    }
    return [depth, seconds.toFixed(2), before, after, ...turns.map((ms) => ms.toFixed(0))].join(' ');
  } finally {
    await session.close();
    fs.rmSync(folder, { recursive: true });
  }
}

(async () => {
  const html = fs.readFileSync(path.resolve(process.argv[2]), 'utf8');
  for (const depth of process.argv.slice(3).map(Number))
    console.log(await measure(html, depth));
})();
