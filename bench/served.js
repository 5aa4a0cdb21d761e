// SPDX-License-Identifier: MIT
// The first prompt of the page served over HTTP, on a slow phone's network:
// a server of its own here sends the page gzipped to a browser that takes
// it, or as it is, as python3 -m http.server does; Chromium, started afresh
// for each run, is throttled as DevTools' "Slow 4G" preset throttles it
// (562.5 ms of latency, 1.44 Mbit/s down, 675 kbit/s up) with the CPU
// slowed 4 times, and the page's own clock is read when the prompt is
// first drawn. Firefox and WebKit have no such throttling. Prints for each
// run "gzip MS" and "plain MS".
//
// usage: node served.js PAGE.html RUNS
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { launch } = require('../tests/page-browsers.js');

function watchForPrompt() {
  const observer = new MutationObserver(() => {
    const drawn = Array.from(document.querySelectorAll('.xterm-rows > div'))
      .some((row) => row.textContent.startsWith('Enter your floatnumber'));
    if (drawn && !window.firstPrompt) {
      window.firstPrompt = performance.now().toFixed(0);
      observer.disconnect();
    }
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

async function firstPrompt(address) {
  const session = await launch('chromium', { refuse: false });
  try {
    const tab = await session.open('about:blank', { width: 390, height: 844, isMobile: true,
      hasTouch: true, deviceScaleFactor: 2 }, watchForPrompt);
    const cdp = await tab.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 562.5,
      downloadThroughput: 1440000 / 8, uploadThroughput: 675000 / 8 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await tab.goto(address);
    const time = await tab.waitForFunction(() => window.firstPrompt, { timeout: 60000 });
    return await time.jsonValue();
  } finally {
    await session.close();
  }
}

(async () => {
  const page = fs.readFileSync(path.resolve(process.argv[2]));
  const runs = Number(process.argv[3] || 5);
  const gzipped = zlib.gzipSync(page, { level: 9 });
  let compress = true;
  const server = http.createServer((request, response) => {
    const gzip = compress && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}) });
    response.end(gzip ? gzipped : page);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = 'http://127.0.0.1:' + server.address().port + '/float-inspector.html';
  try {
    for (let run = 0; run < runs; run++)
      for (compress of [true, false])
        console.log((compress ? 'gzip ' : 'plain ') + await firstPrompt(address));
  } finally {
    server.close();
  }
})();
