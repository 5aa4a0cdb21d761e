// SPDX-License-Identifier: MIT
// Opens the page in a browser engine started afresh for each run, from its
// file, and prints for each run the milliseconds from the start of the
// navigation until the first prompt is drawn on the terminal's screen, as
// the page's own clock tells it.
//
// Chromium and Firefox watch the screen from before the page's scripts run.
// WebKit's driver can only start watching once the page has loaded: a run
// whose prompt was drawn before that prints "early" instead of a time.
//
// usage: node first-prompt.js PAGE.html RUNS [chromium|firefox|webkit]
'use strict';
const path = require('node:path');
const { launch } = require('../tests/page-browsers.js');

function watchForPrompt() {
  const drawn = () => Array.from(document.querySelectorAll('.xterm-rows > div'))
    .some((row) => row.textContent.startsWith('Enter your floatnumber'));
  if (drawn()) {
    window.firstPrompt = 'early';
    return;
  }
  const observer = new MutationObserver(() => {
    if (drawn()) {
      window.firstPrompt = performance.now().toFixed(0);
      observer.disconnect();
    }
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

(async () => {
  const page = path.resolve(process.argv[2]);
  const runs = Number(process.argv[3] || 5);
  const engine = process.argv[4] || 'chromium';
  for (let run = 0; run < runs; run++) {
    const session = await launch(engine, { refuse: false });
    try {
      const tab = await session.open(page, { width: 1000, height: 600 }, watchForPrompt);
      const time = await tab.waitForFunction(() => window.firstPrompt, { timeout: 30000 });
      console.log(await time.jsonValue());
    } finally {
      await session.close();
    }
  }
})();
