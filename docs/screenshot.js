// SPDX-License-Identifier: MIT
// Makes the README's screenshot, docs/page.png, from the real page: opened
// in headless Chromium at a desktop's size, in the dark scheme that the
// page has unless a browser asks for light, 0.1 typed at its prompt, once
// the report and its panel are drawn, the panel's Step by step opened and
// scrolled to. Prints the text that it saw there, the terminal's rows and
// then the panel's, for the test command to check.
//
// usage: node docs/screenshot.js PAGE.html [OUT.png]
'use strict';
const path = require('node:path');
const { launch } = require('../tests/page-browsers.js');

(async () => {
  const page = path.resolve(process.argv[2] || '');
  const out = path.resolve(process.argv[3] || path.join(__dirname, 'page.png'));
  const session = await launch('chromium');
  try {
    const tab = await session.open(page, { width: 1000, height: 600 });
    await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const prompted = () => Array.from(document.querySelectorAll('.xterm-rows > div'))
      .some((row) => row.textContent.startsWith('Enter your floatnumber'));
    await tab.waitForFunction(prompted, { timeout: 30000 });
    await tab.keyboard.type('0.1');
    await tab.keyboard.press('Enter');
    await tab.waitForFunction(() => /As integer/.test(document.querySelector('[role=status]').textContent),
      { timeout: 30000 });
    await tab.evaluate(() => {
      const working = document.querySelector('#panel .working');
      working.open = true;
      working.scrollIntoView({ block: 'start' });
    });
    await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100))));
    const seen = await tab.evaluate(() => [
      ...Array.from(document.querySelectorAll('.xterm-rows > div'),
        (row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()).join('\n').trimEnd().split('\n'),
      '',
      ...document.getElementById('panel').innerText.split('\n').filter((line) => line.trim()),
    ]);
    await tab.screenshot({ path: out });
    console.log(seen.join('\n'));
    if (session.errors.length)
      throw new Error(session.errors.join('\n'));
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
