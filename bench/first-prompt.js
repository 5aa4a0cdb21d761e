// SPDX-License-Identifier: MIT
// Opens the page in a headless Chromium started afresh for each run, from
// its file, and prints for each run the milliseconds from the start of the
// navigation until the first prompt is drawn on the terminal's screen.
//
// usage: node first-prompt.js PAGE.html RUNS
'use strict';
const path = require('node:path');
const puppeteer = require('puppeteer-core');

(async () => {
  const page = path.resolve(process.argv[2]);
  const runs = Number(process.argv[3] || 5);
  for (let run = 0; run < runs; run++) {
    const browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium',
      args: process.getuid() === 0 ? ['--no-sandbox'] : [],
    });
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1000, height: 600 });
    // Looked for at each change of the page, and timed from inside it.
    const drawn = tab.waitForFunction(() => {
      const rows = document.querySelectorAll('.xterm-rows > div');
      return Array.from(rows).some((row) => row.textContent.startsWith('Enter your floatnumber')) &&
        performance.now();
    }, { polling: 'mutation', timeout: 30000 });
    await tab.goto('file://' + page);
    console.log((await (await drawn).jsonValue()).toFixed(0));
    await browser.close();
  }
})();
