// SPDX-License-Identifier: MIT
// The page in a browser engine, as a person types at its terminal: the
// prompt and the reports, keys typed and lines pasted, the page fitted to
// its window and read at any width, the scrollback under a finger and a
// wheel, and the session saved and copied. page-check.js opens the page
// and holds what the page tests share.
//
// usage: node page-terminal-test.js PAGE.html chromium|firefox|webkit
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { launch } = require('./page-browsers.js');
const {
  openBrowser, closeBrowser, expectStatus, recordTerminalOutput, openPage, screenshot, screenOf, expectScreen,
  pause, report, reportOf, paste, integers, wrapped, columnsOf, statusOf, typeLine, withControl,
  copyToClipboard, expectClipboard, phoneWidth, chromiumOnly, openPhone, axeViolations, asksBeforeLeaving,
  pagePath, engine, prompt, endLine, desktop, phone, nothingAskedFor,
} = require('./page-check.js');

// The engine, and the tab that the cases share.
let session, page;
before(async () => {
  ({ session, page } = await openBrowser());
});
after(closeBrowser);

// The terminal's rows once the frame is drawn, each without its trailing
// blanks; the field's text not among them.
function rowsOf(tab) {
  return tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
    requestAnimationFrame(() => resolve(Array.from(document.querySelectorAll('.xterm-rows > div'),
      (row) => row.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, '')))))));
}

// The scrollback and the screen, as a person reads them: Shift-Page Up
// until the top (or PAGES times), then Shift-Page Down a page at a time to the bottom, each
// page joined to the rows before it where the two overlap. Returns the
// rows; leaves the view at the bottom.
async function scrollback(tab = page, pages = Infinity) {
  const rows = async () => (await rowsOf(tab)).join('\n');
  const pageBy = async (key) => {
    await tab.keyboard.down('Shift');
    await tab.keyboard.press(key);
    await tab.keyboard.up('Shift');
    return rows();
  };
  let seen = await rows(), before;
  do {
    before = seen;
    seen = await pageBy('PageUp');
  } while (seen !== before && --pages > 0);
  const all = seen.split('\n');
  for (;;) {
    before = seen;
    seen = await pageBy('PageDown');
    if (seen === before)
      return all;
    const next = seen.split('\n');
    let overlap = next.length;
    while (overlap > 0 && all.slice(-overlap).join('\n') !== next.slice(0, overlap).join('\n'))
      overlap--;
    all.push(...next.slice(overlap));
  }
}

// Fails unless each of BLOCKS (each some rows) is among ROWS, whole and in
// order.
function assertSeenInOrder(rows, blocks) {
  const text = '\n' + rows.join('\n') + '\n';
  let at = 0;
  for (const block of blocks) {
    const found = text.indexOf('\n' + block.join('\n') + '\n', at);
    assert.ok(found >= 0, 'not seen in the scrollback, in order: ' + JSON.stringify(block));
    at = found + 1;
  }
}

test('the first prompt comes after an empty line, and the keyboard is taken', async () => {
  await expectScreen(['', prompt]);
  // The page's title names its version, as its file's name does.
  assert.equal(await page.title(), path.basename(pagePath, '.html').replace(/-(?=[0-9])/, ' '));
  assert.ok(await page.evaluate(() => document.activeElement.id === 'line'));
});

test('each report of the table is alone at the top of the cleared screen', async () => {
  const table = [
    ['1', '1.000000', '1065353216', '3F800000'],
    ['-2.5', '-2.500000', '-1071644672', 'C0200000'],
    ['0', '0.000000', '0', '.......0'],
    ['0.1', '0.100000', '1036831949', '3DCCCCCD'],
    ['100', '100.000000', '1120403456', '42C80000'],
    ['16777217', '16777216.000000', '1266679808', '4B800000'],
    ['1e-40', '0.000000', '71362', '...116C2'],
    ['-0', '-0.000000', '-2147483648', '80000000'],
    ['3.4028235e38', '340282346638528859811704183484516925440.000000', '2139095039', '7F7FFFFF'],
    // Exactly rounded once, where a double first would give 0 and ...40.
    ['7.0064923216240854e-46', '0.000000', '1', '.......1'],
    ['0.00036393293703440577', '0.000364', '968805953', '39BECE41'],
    // Pastes that end in empty lines, as copies from a spreadsheet do: the
    // screen and the status hold the last number's report. 2.25 is 1.125
    // times 2: exponent 128, fraction 0.125 = 2^-3 (bit 20).
    ['5.5', '5.500000', '1085276160', '40B00000'],
    ['2.25\n\n', '2.250000', '1074790400', '40100000'],
    ['1\n2\n3\n\n', '3.000000', '1077936128', '40400000'],
    ['0.5\n\n\n\n', '0.500000', '1056964608', '3F000000'],
  ];
  for (const [typed, number, integer, hex] of table) {
    if (typed.includes('\n'))
      await paste(typed);
    else
      await typeLine(typed);
    await expectScreen(report(number, integer, hex).concat([prompt]));
    await expectStatus(statusOf(report(number, integer, hex)));
  }
});

test('a word that is not a number gives the zero report, then a number its own', async () => {
  await typeLine('abc');
  await expectScreen(report('0.000000', '0', '.......0').concat([prompt]));
  await typeLine('5');
  await expectScreen(report('5.000000', '1084227584', '40A00000').concat([prompt]));
});

test('what is typed is echoed on the prompt line; Backspace and Ctrl-U edit it', async () => {
  await page.keyboard.type('12');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('5');
  await expectScreen(report('5.000000', '1084227584', '40A00000').concat([prompt + ' 15']));
  await page.keyboard.press('Enter');
  await expectScreen(report('15.000000', '1097859072', '41700000').concat([prompt]));
  await page.keyboard.type('99');
  await withControl('u');
  await expectScreen(report('15.000000', '1097859072', '41700000').concat([prompt]));
  await typeLine('2');
  await expectScreen(report('2.000000', '1073741824', '40000000').concat([prompt]));
  // Undo, as in any text field, brings back what Ctrl-U erased. (Ctrl-Z
  // sent through WebKitGTK's WebDriver undoes nothing, in any field.)
  if (engine === 'webkit')
    return;
  await page.keyboard.type('7.5');
  await withControl('u');
  await withControl('z');
  await expectScreen(report('2.000000', '1073741824', '40000000').concat([prompt + ' 7.5']));
  await page.keyboard.press('Enter');
  await expectScreen(reportOf('7.5').concat([prompt]));
});

for (const count of [1000, 10000]) {
  test('a paste of ' + count.toLocaleString('en') + ' lines through the clipboard: every report, in order', async () => {
    const numbers = integers(count);
    await page.evaluate(() => { window.terminalOutput.length = 0; });
    await paste(numbers.join('\n') + '\n');
    await expectScreen(reportOf(String(count)).concat([prompt]));
    const output = (await page.evaluate(() => window.terminalOutput.join(''))).replace(/\r/g, '');
    const reported = [...output.matchAll(/As integer: (-?\d+)\n/g)].map((match) => match[1]);
    const bits = new Uint32Array(new Float32Array(numbers.map(Number)).buffer);
    assert.deepEqual(reported, Array.from(bits, String));
    // Each line echoed after its prompt, as it was read.
    const echoes = [...output.matchAll(/(?:^|,\): )(\d+)\n/g)].map((match) => match[1]);
    assert.deepEqual(echoes, numbers);
    await expectStatus(statusOf(reportOf(String(count))));
    if (count > 1000)
      return;
    // Each report was cleared off the screen into the scrollback, with the
    // prompt that the next number was echoed on.
    assertSeenInOrder(await scrollback(), numbers.map((number, i) =>
      reportOf(number).concat([prompt + (i + 1 < count ? ' ' + numbers[i + 1] : '')])));
    await expectScreen(reportOf(String(count)).concat([prompt]));
  });
}

test('a line of two numbers, 3,5: the report of 3 is in the scrollback above that of ,5', async () => {
  await typeLine('3,5');
  // The comma is no number: the zero report, and the rest of the line dropped.
  await expectScreen(report('0.000000', '0', '.......0').concat([prompt]));
  assertSeenInOrder(await scrollback(page, 2), [[prompt + ' 3,5'], reportOf('3').concat([prompt],
    report('0.000000', '0', '.......0'), [prompt])]);
  await expectScreen(report('0.000000', '0', '.......0').concat([prompt]));
});

test('Ctrl-D hands over what is typed so far, and ends the input at an empty line', async () => {
  await page.keyboard.type('12');
  await withControl('d');
  await typeLine('3'); // the same number, as at a terminal: 123
  await expectScreen(report('123.000000', '1123418112', '42F60000').concat([prompt]));
  await withControl('d');
  await expectScreen(report('123.000000', '1123418112', '42F60000').concat([prompt, endLine]));
  await page.keyboard.type('7'); // nothing runs to take it
  await expectScreen(report('123.000000', '1123418112', '42F60000').concat([prompt, endLine]));
  await page.keyboard.press('Enter');
  await expectScreen(report('123.000000', '1123418112', '42F60000').concat([prompt, endLine, '', prompt]));
  await typeLine('1');
  await expectScreen(report('1.000000', '1065353216', '3F800000').concat([prompt]));
});

test('Ctrl-C copies a selection and the program goes on; without one it ends the program', async () => {
  // The report's first row, selected with the mouse.
  const box = await page.evaluate(() => {
    const row = document.querySelector('.xterm-rows > div');
    const { x, y, width, height } = row.getBoundingClientRect();
    return { x, y, height, cell: width / row.textContent.length };
  });
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.cell * 16 - 1, box.y + box.height / 2, { steps: 5 });
  await page.mouse.up();
  await withControl('c');
  await expectClipboard('Number: 1.000000');
  await typeLine('2');
  await expectScreen(report('2.000000', '1073741824', '40000000').concat([prompt]));
  await withControl('c');
  await expectScreen(report('2.000000', '1073741824', '40000000').concat([prompt + ' ^C', endLine]));
  await page.keyboard.press('Enter');
  await typeLine('3');
  await expectScreen(report('3.000000', '1077936128', '40400000').concat([prompt]));
});

test('Ctrl-C with the field\'s text selected copies it, and the program goes on', async () => {
  await page.keyboard.type('12.5');
  await withControl('a');
  await withControl('c');
  await expectClipboard('12.5');
  await page.keyboard.press('End');
  await typeLine('25');
  await expectScreen(reportOf('12.525').concat([prompt]));
  await typeLine('3');
  await expectScreen(reportOf('3').concat([prompt]));
});

test('a click on the terminal gives the keyboard back to the line', async () => {
  await page.evaluate(() => document.activeElement.blur());
  const box = await page.evaluate(() => {
    const { x, y, width, height } = document.querySelector('.xterm-screen').getBoundingClientRect();
    return { x, y, width, height };
  });
  await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.75);
  await page.keyboard.type('3');
  await expectScreen(reportOf('3').concat([prompt + ' 3']));
  await page.keyboard.press('Backspace');
});

test('the status tells the latest report once the program waits', async () => {
  const status = () => page.evaluate(() => document.querySelector('[role=status]').textContent);
  await page.waitForFunction(() => /1077936128/.test(document.querySelector('[role=status]').textContent));
  assert.equal(await status(), report('3.000000', '1077936128', '40400000').slice(0, 3).join('\n'));
});

test('the page fills the window and follows it; screenshot at desktop width', async () => {
  await screenshot(page, 'float-inspector-page');
  // The terminal and the panel, beside it or below it, share the window.
  const fills = () => page.evaluate(() => {
    const box = document.querySelector('.xterm-screen').getBoundingClientRect();
    const panel = document.getElementById('panel').getBoundingClientRect();
    const controls = document.getElementById('controls').getBoundingClientRect();
    const beside = panel.left >= box.right;
    return [window.innerWidth - (beside ? panel.width : 0) - box.width < 40,
      window.innerHeight - (beside ? 0 : panel.height) - controls.height - box.height < 40];
  });
  assert.deepEqual(await fills(), [true, true]);
  await page.setViewport({ width: 700, height: 400 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual(await fills(), [true, true]);
  await expectScreen(report('3.000000', '1077936128', '40400000').concat([prompt]));
});

// The widths and zooms a page is read at: a phone's (or the least that the
// engine's window takes), a narrow phone's, and zoomed in, each as a
// viewport of the CSS width with a device scale factor to match. At 400 %
// a desktop is 320 CSS pixels wide, where nothing may scroll sideways.
const readings = [
  ['phone', () => ({ ...phone, width: phoneWidth() })],
  ['phone-320', () => ({ ...phone, width: 320, height: 640 })],
  ['phone-200', () => ({ ...phone, width: 195, height: 422, deviceScaleFactor: 4 })],
  ['desktop-200', () => ({ width: 640, height: 400, deviceScaleFactor: 2 })],
  ['desktop-400', () => ({ width: 320, height: 200, deviceScaleFactor: 4 })],
];

// The terminal and the field at VIEWPORT: the font at least LEAST CSS
// pixels (12, or the browser's least font size), its glyphs no wider than
// their cells; the widest report wrapped as the terminal wraps it; a long
// number wrapping in the field at the row's end as it is typed, all of it
// on the page; nothing running off the page or scrolling sideways.
async function expectReadable(tab, viewport, least, name) {
  await tab.waitForFunction(() => document.querySelector('.xterm-rows').textContent.trim());
  const columns = await columnsOf(tab);
  await expectScreen(wrapped(['', prompt], columns), tab);
  const look = () => tab.evaluate(() => {
    const rows = document.querySelector('.xterm-rows');
    const box = document.querySelector('.xterm-screen').getBoundingClientRect();
    const field = document.getElementById('line').getBoundingClientRect();
    // The glyphs as the browser draws them, beside the cell xterm.js gives them.
    const probe = document.createElement('span');
    probe.textContent = 'W'.repeat(10);
    probe.style.letterSpacing = '0';
    rows.firstElementChild.append(probe);
    const glyph = probe.getBoundingClientRect().width / 10;
    probe.remove();
    const written = Array.from(rows.children).find((row) => row.textContent.trim());
    const range = document.createRange();
    range.selectNodeContents(written);
    return {
      font: parseFloat(getComputedStyle(rows).fontSize), glyph,
      cell: range.getBoundingClientRect().width / written.textContent.length,
      page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      window: [innerWidth, innerHeight],
      screen: [box.left, box.right, box.top, box.bottom],
      field: [field.left, field.right, field.top, field.bottom],
    };
  });
  let seen = await look();
  assert.ok(seen.font >= least, name + ': a font of ' + seen.font + 'px');
  assert.ok(seen.glyph <= seen.cell + 0.01, name + ': glyphs wider than their cells: ' + [seen.glyph, seen.cell]);
  const widest = report('-340282346638528859811704183484516925440.000000', '-8388609', 'FF7FFFFF');
  await tab.keyboard.type('-3.4028235e38');
  await tab.keyboard.press('Enter');
  await expectScreen(wrapped(widest.concat([prompt]), columns), tab);
  // Typed at the prompt: the field's first row is full after FILL
  // characters, and the next one starts its second.
  const lines = () => tab.evaluate(() => {
    const field = document.getElementById('line'), height = field.style.height;
    field.style.height = '0';
    const content = field.scrollHeight / parseFloat(getComputedStyle(field).lineHeight);
    field.style.height = height;
    return Math.round(content);
  });
  const start = (prompt.length + 1) % columns, fill = columns - start;
  const long = '0.' + '1'.repeat(Math.max(36, fill + 1) - 2);
  await tab.keyboard.type(long.slice(0, fill));
  assert.equal(await lines(), 1, name + ': the field\'s first row, full');
  await tab.keyboard.type(long.slice(fill));
  assert.equal(await lines(), Math.ceil((start + long.length) / columns), name + ': the field\'s rows');
  await expectScreen(wrapped(widest.concat([prompt + ' ' + long]), columns), tab);
  seen = await look();
  const [width, height] = seen.window;
  assert.ok(seen.page[0] <= width && seen.page[1] <= height, name + ': the page scrolls: ' + seen.page);
  assert.ok(seen.screen[0] >= 0 && seen.screen[1] <= width && seen.screen[2] >= 0 && seen.screen[3] <= height,
    name + ': the terminal runs off the page: ' + seen.screen);
  assert.ok(seen.field[0] >= 0 && seen.field[1] <= width + seen.cell / 4 && seen.field[3] <= height,
    name + ': the field runs off the page: ' + seen.field);
  await screenshot(tab, 'float-inspector-page-' + name);
  await tab.keyboard.press('Enter');
  await expectScreen(wrapped(reportOf(long).concat([prompt]), columns), tab);
}

for (const [name, viewport] of readings) {
  test('readable at ' + name + ': a font of 12px at least, lines wrapped, nothing cut off', async (t) => {
    if (viewport().width < session.narrowest)
      return t.skip('the window goes no narrower than ' + session.narrowest + ' px');
    const tab = await openPage(pagePath, viewport());
    try {
      await expectReadable(tab, viewport(), 12, name);
    } finally {
      await tab.close();
    }
  });
}

// A reader who needs larger text sets the browser's least font size (not
// MiniBrowser's, which has no option for it).
test('with the browser\'s least font size at 20px: the terminal\'s font that size, no glyph overlapping', { skip: engine === 'webkit' }, async () => {
  const larger = await launch(engine, { minimumFontSize: 20 });
  try {
    for (const [name, viewport] of readings.slice(0, 2)) {
      const tab = await larger.open(pagePath, viewport(), recordTerminalOutput);
      try {
        await expectReadable(tab, viewport(), 20, name + '-least-20');
      } finally {
        await tab.close();
      }
    }
    assert.deepEqual(larger.errors, []);
  } finally {
    await larger.close();
  }
});

test('of a paste, the text after the last line end stays in the field, to be edited', async () => {
  await paste('1.5\n2.5\n3.');
  await expectScreen(reportOf('2.5').concat([prompt + ' 3.']));
  await page.keyboard.press('Backspace');
  await typeLine('25');
  await expectScreen(reportOf('325').concat([prompt]));
});

test('Ctrl-C in the middle of a paste of 100,000 lines ends the program, the rest unread', async () => {
  await paste(integers(100000).join('\n') + '\n');
  await page.waitForFunction(() => {
    const number = /Number: (\d+)\./.exec(document.querySelector('.xterm-rows').textContent);
    return number && Number(number[1]) >= 1000;
  }, { timeout: 60000 });
  await withControl('c');
  await page.waitForFunction((endLine) =>
    document.querySelector('.xterm-rows').textContent.includes(endLine), {}, endLine);
  const last = (await screenOf(page))[0].replace('Number: ', '').replace(/\..*/, '');
  assert.ok(Number(last) >= 1000 && Number(last) < 100000, 'stopped at ' + last);
  await expectScreen(reportOf(last).concat([prompt + ' ^C', endLine]));
  // Nothing of the paste goes to the next run.
  await page.keyboard.press('Enter');
  await expectScreen(reportOf(last).concat([prompt + ' ^C', endLine, '', prompt]));
  await typeLine('1');
  await expectScreen(reportOf('1').concat([prompt]));
});

test('the page can reach nothing: a fetch and an image added to it are refused by its policy', async () => {
  const refusals = await page.evaluate(async () => {
    const seen = [];
    document.addEventListener('securitypolicyviolation', (event) => seen.push(event.effectiveDirective));
    const fetched = await fetch('https://example.com/numbers.txt').then(() => 'fetched', () => 'refused');
    const image = document.createElement('img');
    const loaded = new Promise((resolve) => {
      image.onload = () => resolve('loaded');
      image.onerror = () => resolve('refused');
    });
    image.src = 'https://example.com/picture.png';
    document.body.append(image);
    const shown = await loaded;
    image.remove();
    await new Promise((resolve) => setTimeout(resolve, 100)); // the reports come as a task
    return [fetched, shown, seen.sort()];
  });
  // Refused before any request was made: the last test sees none.
  assert.deepEqual(refusals, ['refused', 'refused', ['connect-src', 'img-src']]);
  // Firefox also reports each refusal as an error of the page; those are
  // this test's own.
  await new Promise((resolve) => setTimeout(resolve, 200));
  session.errors = session.errors.filter((error) => !error.includes('https://example.com/'));
});

test('a phone turned sideways and back: the screen rewrapped once, the field after the prompt', async () => {
  const upright = { ...phone, width: phoneWidth() };
  const tab = await openPage(pagePath, upright);
  await expectScreen(['', prompt], tab);
  await tab.keyboard.type('2.5');
  await tab.keyboard.press('Enter');
  for (const viewport of [{ ...upright, width: phone.height, height: upright.width }, upright]) {
    await tab.setViewport(viewport);
    await expectScreen(reportOf('2.5').concat([prompt]), tab);
  }
  await tab.keyboard.type('7');
  await expectScreen(reportOf('2.5').concat([prompt + ' 7']), tab);
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('7').concat([prompt]), tab);
  // Safari on iOS zooms the page into a field whose font is under 16px.
  assert.ok(await tab.evaluate(() => parseFloat(getComputedStyle(document.getElementById('line')).fontSize) >= 16));
  await tab.close();
});

// ---------------------------------------------------------------------------
// The scrollback under a finger, a wheel and Shift-Home and Shift-End, the
// note at its top once it has dropped rows, and the session saved and
// copied.

// How many rows the view moved up from the rows BEFORE to those AFTER
// (down, negative): the rows that both show, that many rows apart.
function shiftOf(before, after) {
  const same = (a, b) => a.join('\n') === b.join('\n');
  for (let k = 0; k < before.length; k++) {
    if (same(after.slice(k), before.slice(0, before.length - k)))
      return k;
    if (same(before.slice(k), after.slice(0, after.length - k)))
      return -k;
  }
  return null;
}

// The rows of the reports of 1 to COUNT, as the scrollback holds them.
function transcript(count) {
  return [''].concat(...integers(count).map((number) => [prompt + ' ' + number].concat(reportOf(number))), [prompt]);
}

// A finger through the DevTools protocol: down at (x, y), then moved by
// each of MOVES, [rows down, milliseconds after the last event], and
// lifted LIFT milliseconds after the last, each event with its time.
async function drag(cdp, x, y, moves, lift) {
  let time = Date.now() / 1000;
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points, timestamp: time });
  await send('touchStart', [{ x, y }]);
  for (const [by, ms] of moves) {
    y += by;
    time += ms / 1000;
    await send('touchMove', [{ x, y }]);
  }
  time += lift / 1000;
  await send('touchEnd', []);
}

// The middle of the terminal's screen, and a row's height.
function terminalGeometry(tab) {
  return tab.evaluate(() => {
    const box = document.querySelector('.xterm-screen').getBoundingClientRect();
    return { x: box.left + box.width / 2, top: box.top, bottom: box.bottom,
      row: document.querySelector('.xterm-rows > div').getBoundingClientRect().height };
  });
}

// Waits until the rows stop moving, as a flick's glide ends.
async function settledRows(tab) {
  let before = await rowsOf(tab), after;
  for (;;) {
    await pause(300);
    after = await rowsOf(tab);
    if (after.join('\n') === before.join('\n'))
      return after;
    before = after;
  }
}

test('on a touch screen a drag moves the rows with the finger, a row a row\'s height', { skip: !chromiumOnly }, async () => {
  const [tab, cdp] = await openPhone();
  await paste(integers(300).join('\n') + '\n', tab);
  await expectScreen(reportOf('300').concat([prompt]), tab);
  await tab.keyboard.type('12');
  await expectScreen(reportOf('300').concat([prompt + ' 12']), tab);
  const bottom = await rowsOf(tab), { x, top, row } = await terminalGeometry(tab);
  await tab.evaluate(() => { window.notReloaded = true; });
  // Down by 500 px in 25 steps, held still before the finger is lifted:
  // no flick. The view shows rows 500 / row earlier, whole.
  await drag(cdp, x, top + 100, Array(25).fill([20, 16]), 300);
  const up = await rowsOf(tab), moved = Math.trunc(500 / row);
  assert.equal(shiftOf(bottom, up), moved);
  // The reports before the last, each whole, as the paste gave them.
  const all = transcript(300);
  assert.deepEqual(up.slice(0, moved + 5), all.slice(all.length - 5 - moved));
  assert.deepEqual(await axeViolations(tab), [], 'scrolled back by touch');
  // Up by as much: back at the last report, the field's text kept.
  await drag(cdp, x, top + 600, Array(25).fill([-20, 16]), 300);
  assert.deepEqual(await rowsOf(tab), bottom);
  await expectScreen(reportOf('300').concat([prompt + ' 12']), tab);
  assert.equal(await tab.evaluate(() => document.getElementById('line').value), '12');
  // At the top of the scrollback a pull down moves nothing: neither the
  // page, nor a reload.
  await tab.keyboard.down('Shift');
  await tab.keyboard.press('Home');
  await tab.keyboard.up('Shift');
  const start = await rowsOf(tab);
  await drag(cdp, x, top + 50, Array(20).fill([20, 16]), 0);
  assert.deepEqual(await settledRows(tab), start);
  assert.deepEqual(await tab.evaluate(() => [window.notReloaded, scrollX, scrollY,
    document.scrollingElement.scrollTop, visualViewport.offsetTop]), [true, 0, 0, 0, 0]);
  await tab.close();
});

test('on a touch screen a flick goes on a little; a tap gives the field the keyboard; a long press moves nothing', { skip: !chromiumOnly }, async () => {
  const [tab, cdp] = await openPhone();
  await paste(integers(300).join('\n') + '\n', tab);
  await expectScreen(reportOf('300').concat([prompt]), tab);
  const bottom = await rowsOf(tab), { x, top, row } = await terminalGeometry(tab);
  // 60 px in 40 ms, lifted at once: 1.5 px/ms over its last 30 ms. It
  // slows by e every 325 ms, so goes on by 1.5 * 325 * (1 - 1/30) px, to
  // a stop at 0.05 px/ms; a frame's step adds at most half a frame's
  // distance more.
  await drag(cdp, x, top + 100, [[15, 10], [15, 10], [15, 10], [15, 10]], 0);
  const moved = shiftOf(bottom, await settledRows(tab)) * row;
  const glide = 1.5 * 325 * (1 - 1 / 30);
  assert.ok(moved > 60 + glide - row && moved < 60 + glide + 1.5 * 17 + row, moved + ' px');
  // A tap is no drag, and gives the field the keyboard.
  await tab.evaluate(() => document.activeElement.blur());
  await drag(cdp, x, top + 100, [], 50);
  assert.ok(await tab.evaluate(() => document.activeElement.id === 'line'));
  await tab.keyboard.type('1');
  await expectScreen(reportOf('300').concat([prompt + ' 1']), tab);
  await tab.keyboard.press('Backspace');
  await drag(cdp, x, top + 100, [[-(moved + 100), 16]], 300);
  assert.deepEqual(await rowsOf(tab), bottom);
  // A finger held still is a long press, which the browser's selection
  // takes (the copy layer's test shows it selecting): moved after it, it
  // moves no rows.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: top + 100 }] });
  await pause(700);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: top + 100 + 10 * row }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.deepEqual(await settledRows(tab), bottom);
  await tab.close();
});

// WCAG 2.2's least target: 24 by 24 CSS px, all of it the thumb's.
test('on a touch screen the scroll bar\'s thumb is a target of 24 by 24 px, and a finger drags it', { skip: !chromiumOnly }, async () => {
  const [tab, cdp] = await openPhone();
  // 5,002 rows: a thumb that xterm.js would draw 20 px high.
  await paste(integers(1000).join('\n') + '\n', tab);
  await expectScreen(reportOf('1000').concat([prompt]), tab);
  await rowsOf(tab); // drawn
  // xterm.js hides its scroll bar a moment after it last scrolled; here
  // it stays.
  await pause(2000);
  const thumb = await tab.evaluate(() => {
    const slider = document.querySelector('.xterm .scrollbar.vertical .slider');
    const { left, top, width, height } = slider.getBoundingClientRect();
    const bar = slider.parentElement.getBoundingClientRect();
    // At an end of the bar the target grows away from it.
    const x = left + width / 2, y = Math.min(Math.max(top + height / 2, bar.top + 12), bar.bottom - 12);
    const hits = [];
    for (const dx of [-11.5, 0, 11.5])
      for (const dy of [-11.5, 0, 11.5])
        hits.push(document.elementFromPoint(x + dx, y + dy) === slider);
    return { x, y, width, hits };
  });
  assert.ok(thumb.width >= 24, thumb.width + ' px wide');
  assert.deepEqual(thumb.hits, Array(9).fill(true));
  await drag(cdp, thumb.x, thumb.y, Array(10).fill([-20, 16]), 300);
  // Pulled up, the thumb takes the view up the scrollback, far from the
  // last report (a drag on the rows, the other way, would stay there).
  assert.ok(!(await rowsOf(tab)).includes('Number: 1000.000000'), 'the thumb moved nothing');
  await tab.close();
});

async function shifted(tab, key) {
  await tab.keyboard.down('Shift');
  await tab.keyboard.press(key);
  await tab.keyboard.up('Shift');
}

test('a wheel\'s notch moves three rows; Shift-Home and Shift-End go to the top and the bottom', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await paste(integers(300).join('\n') + '\n', tab);
  await expectScreen(reportOf('300').concat([prompt]), tab);
  const bottom = await rowsOf(tab), { x, top } = await terminalGeometry(tab);
  await tab.mouse.move(x, top + 100);
  // A notch as each engine counts it, a wheelDeltaY of 120: 100 px from
  // Chromium's driver, 40 px from Firefox's and WebKit's.
  const notch = engine === 'chromium' ? 100 : 40;
  await tab.evaluate(() => {
    window.notches = [];
    document.addEventListener('wheel', (event) => window.notches.push(event.wheelDeltaY / 120), true);
  });
  // WebKit's driver gives its first wheel's delta alone as asked.
  const notches = [[1, 3], [1, 6], [1, 9], [-1, 6], [-1, 3], [-1, 0]].slice(0, engine === 'webkit' ? 1 : 6);
  for (const [up, rows] of notches) {
    await tab.mouse.wheel({ deltaY: -up * notch });
    assert.equal(shiftOf(bottom, await settledRows(tab)), rows, 'after ' + up);
  }
  assert.deepEqual(await tab.evaluate(() => window.notches), notches.map(([up]) => up));
  if (engine === 'webkit')
    await shifted(tab, 'End');
  // A notch as Firefox gives it, 3 lines, and half a page, rounded down.
  for (const [deltaY, deltaMode, rows] of [[-3, 1, 3], [-3, 1, 6], [3, 1, 3], [-0.5, 2, 3 + Math.trunc(bottom.length / 2)]]) {
    await tab.evaluate((deltaY, deltaMode) => document.querySelector('.xterm-screen').dispatchEvent(
      new WheelEvent('wheel', { deltaY, deltaMode, bubbles: true, cancelable: true })), deltaY, deltaMode);
    assert.equal(shiftOf(bottom, await rowsOf(tab)), rows, 'after ' + deltaY + ' in mode ' + deltaMode);
  }
  // The top: the first report, under the line that the program began with.
  await shifted(tab, 'Home');
  assert.deepEqual((await rowsOf(tab)).slice(0, 11), transcript(300).slice(0, 11));
  await shifted(tab, 'End');
  assert.deepEqual(await rowsOf(tab), bottom);
  await tab.close();
});

test('once the scrollback has dropped rows, a line at its top says so', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const note = () => tab.evaluate(() => {
    const note = document.getElementById('dropped');
    return note.checkVisibility() && note.textContent;
  });
  // 5,000 reports of 5 rows each: 25,002 rows, beyond the 20,000 kept and
  // a screen.
  await paste(integers(5000).join('\n') + '\n', tab);
  await expectScreen(reportOf('5000').concat([prompt]), tab);
  assert.equal(await note(), false);
  await shifted(tab, 'Home');
  await tab.waitForFunction(() => document.getElementById('dropped').checkVisibility());
  assert.equal(await note(), 'Earlier reports are gone: the scrollback keeps 20,000 lines, Save session 1,000,000.');
  // It covers no row: the first row kept, and every other in view, is
  // below it.
  const [covered, inView] = await tab.evaluate(() => {
    const below = document.getElementById('dropped').getBoundingClientRect().bottom;
    const view = document.querySelector('#terminal .xterm').getBoundingClientRect();
    const rows = Array.from(document.querySelectorAll('.xterm-rows > div'), (row) => row.getBoundingClientRect())
      .filter((row) => row.top < view.bottom - 0.5);
    return [rows.filter((row) => row.top < below - 0.5 || row.bottom > view.bottom + 0.5).length, rows.length];
  });
  assert.deepEqual([covered, inView > 10], [0, true]);
  await shifted(tab, 'PageDown');
  assert.equal(await note(), false);
  await tab.close();
});

// The session's file and copy: every line the terminal showed, the line
// ends of a text file, the prompt waiting at the end.
function sessionOf(typed) {
  return [''].concat(...typed.map((line) => [prompt + ' ' + line].concat(reportOf(line))), [prompt + ' ']).join('\n') + '\n';
}

test('the session saved as a file and copied: every line, from the controls and the keys', async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-downloads-'));
  const saving = await launch(engine, { downloads });
  const tab = await saving.open(pagePath, desktop, recordTerminalOutput);
  try {
    await expectScreen(['', prompt], tab);
    await tab.keyboard.type('0.1');
    await tab.keyboard.press('Enter');
    await expectScreen(reportOf('0.1').concat([prompt]), tab);
    assert.equal(await asksBeforeLeaving(tab), true, 'typed');
    await paste(integers(1000).join('\n') + '\n', tab);
    await expectScreen(reportOf('1000').concat([prompt]), tab);
    const expected = sessionOf(['0.1'].concat(integers(1000)));
    const count = (expected.match(/\n/g).length).toLocaleString('en');
    const note = () => tab.evaluate(() => document.getElementById('session-note').textContent);
    const press = async (id) => {
      const box = await tab.evaluate((id) => {
        const { x, y, width, height } = document.getElementById(id).getBoundingClientRect();
        return { x: x + width / 2, y: y + height / 2 };
      }, id);
      await tab.mouse.click(box.x, box.y);
    };
    // The file, by the key and by the control.
    const saved = async () => {
      for (let waited = 0; waited < 10000; waited += 100) {
        const files = fs.readdirSync(downloads).filter((name) => !/^\.|\.(part|crdownload)$/.test(name));
        if (files.length)
          return files.map((name) => {
            const text = fs.readFileSync(path.join(downloads, name), 'utf8');
            fs.rmSync(path.join(downloads, name));
            return [name, text];
          });
        await pause(100);
      }
      return [];
    };
    for (const save of [() => withControl('s', tab), () => press('save-session')]) {
      await tab.evaluate(() => { document.getElementById('session-note').textContent = ''; });
      await save();
      await tab.waitForFunction(() => document.getElementById('session-note').textContent);
      assert.equal(await note(), 'Saved ' + count + ' lines as float-inspector-session.txt');
      const files = await saved();
      assert.deepEqual(files.map(([name]) => name.replace(/ ?\(1\)/, '')), ['float-inspector-session.txt']);
      assert.ok(files[0][1] === expected, 'the saved file is not the session');
      assert.ok(await tab.evaluate(() => document.activeElement.id === 'line'));
      // Saved, it is left without a question.
      assert.equal(await asksBeforeLeaving(tab), false, 'saved');
    }
    if (engine !== 'webkit')
      assert.deepEqual(await axeViolations(tab), [], 'saved');
    // The clipboard, by the key and by the control.
    for (const copy of [async () => {
      await tab.keyboard.down('Control');
      await shifted(tab, 'S');
      await tab.keyboard.up('Control');
    }, () => press('copy-session')]) {
      await copyToClipboard('', tab);
      await copy();
      await expectClipboard(expected, tab);
      assert.equal(await note(), 'Copied ' + count + ' lines');
    }
    // And the page goes on.
    await tab.keyboard.type('2');
    await tab.keyboard.press('Enter');
    await expectScreen(reportOf('2').concat([prompt]), tab);
  } finally {
    await saving.collect();
    assert.deepEqual([saving.outside, saving.errors], [[], []]);
    await saving.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});

nothingAskedFor();
