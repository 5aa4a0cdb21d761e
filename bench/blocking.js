// SPDX-License-Identifier: MIT
// What blocks the main thread as the page starts, as a phone would feel
// it: Chromium, started afresh for each run at a phone's size (412 x 823,
// as Lighthouse's mobile run has it) or a desktop's (1350 x 940), opens the
// page from its file and is traced until a second after the first prompt
// is drawn. Each task of the page's main thread is taken at its CPU time
// (the trace's thread time, which a busy machine does not stretch as it
// does the wall time) times 4, as Lighthouse's mobile run slows the CPU.
// Prints for each run "blocking MS longest MS after MS,MS... before MS,...":
// of the tasks after the first contentful paint that are longer than 50 ms
// so slowed, the sum of what each has beyond 50 ms (the total blocking
// time), the longest (the potential delay of a first tap; 0 where none is
// long) and each one's length ("-" where none is); then those before the
// paint, which no tap on the page can wait for.
//
// usage: node blocking.js PAGE.html RUNS [phone|desktop]
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch } = require('../tests/page-browsers.js');

const sizes = {
  phone: { width: 412, height: 823, isMobile: true, hasTouch: true, deviceScaleFactor: 1.75 },
  desktop: { width: 1350, height: 940 },
};
const slowdown = 4, threshold = 50;

async function run(page, viewport, file) {
  const session = await launch('chromium', { refuse: false });
  try {
    const tab = await session.open('about:blank', viewport);
    await tab.tracing.start({ path: file, categories: ['toplevel', 'devtools.timeline', 'loading'] });
    await tab.goto('file://' + page);
    await tab.waitForFunction(() => Array.from(document.querySelectorAll('.xterm-rows > div'))
      .some((row) => row.textContent.startsWith('Enter your floatnumber')), { timeout: 30000 });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await tab.tracing.stop();
  } finally {
    await session.close();
  }
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
  const paint = events.find((event) => event.name === 'firstContentfulPaint');
  const tasks = events.filter((event) => event.ph === 'X' && event.tdur &&
    event.pid === paint.pid && event.tid === paint.tid &&
    (event.name === 'RunTask' || event.name === 'ThreadControllerImpl::RunTask'));
  const long = (list) => list.map((task) => Math.round(slowdown * task.tdur / 1000))
    .filter((ms) => ms > threshold);
  const after = long(tasks.filter((task) => task.ts >= paint.ts));
  const before = long(tasks.filter((task) => task.ts < paint.ts));
  return { after, before };
}

(async () => {
  const page = path.resolve(process.argv[2]);
  const runs = Number(process.argv[3] || 5);
  const viewport = sizes[process.argv[4] || 'phone'];
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-trace-')), 'trace.json');
  try {
    for (let i = 0; i < runs; i++) {
      const { after, before } = await run(page, viewport, file);
      const blocking = after.reduce((sum, ms) => sum + ms - threshold, 0);
      console.log('blocking ' + blocking + ' longest ' + Math.max(0, ...after) +
        ' after ' + (after.join(',') || '-') + ' before ' + (before.join(',') || '-'));
    }
  } finally {
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
  }
})();
