// SPDX-License-Identifier: MIT
// The page in a browser engine (page-browsers.js starts and drives each),
// opened from its file with every request for anything outside it refused,
// used as a person uses it: keys typed, text pasted and selected, the
// terminal's screen read as it is drawn. Saves screenshots beside the page.
//
// usage: node page-test.js PAGE.html chromium|firefox|webkit
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { launch, withControl: controlKey, withScratchArea } = require('./page-browsers.js');
const bundle = require('../web/bundle.js');
const { nearestBits } = require('./exact-float.js');

const pagePath = path.resolve(process.argv[2] || '');
const engine = process.argv[3] || 'chromium';
const prompt = 'Enter your floatnumber (use . and NOT ,):';
const endLine = '[float-inspector has ended: press Enter to start it again]';
const desktop = { width: 1000, height: 600 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

let session, page;

// Wraps xterm.js's write, before the page's scripts run where the engine
// allows that and else once it has loaded, so that everything the terminal
// is given from then on can be looked at afterwards.
function recordTerminalOutput() {
  window.terminalOutput = [];
  const wrap = (value) => {
    const write = value.prototype.write;
    value.prototype.write = function (data, callback) {
      window.terminalOutput.push(typeof data === 'string' ? data : new TextDecoder().decode(data));
      return write.call(this, data, callback);
    };
  };
  if (window.Terminal)
    return wrap(window.Terminal);
  let terminal;
  Object.defineProperty(window, 'Terminal', {
    configurable: true,
    get: () => terminal,
    set: (value) => {
      terminal = value;
      wrap(value);
    },
  });
}

function openPage(file, viewport) {
  return session.open(file, viewport, recordTerminalOutput);
}

before(async () => {
  session = await launch(engine);
  page = await openPage(pagePath, desktop);
});

after(async () => {
  if (session)
    await session.close();
});

function screenshot(tab, name) {
  return tab.screenshot({ path: path.join(path.dirname(pagePath), name + '-' + engine + '.png') });
}

// The rows of the terminal as drawn, each without its trailing blanks, with
// the text of the field that the line is typed in where it lies over them:
// from its first line's indent on, a row's width a line.
function screenOf(tab) {
  return tab.evaluate(() => {
    const rows = Array.from(document.querySelectorAll('.xterm-rows > div'),
      (row) => row.textContent.replace(/\u00a0/g, ' '));
    const field = document.getElementById('line');
    const written = Array.from(document.querySelectorAll('.xterm-rows > div'))
      .find((row) => row.textContent.trim());
    if (field && field.value && written) {
      const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
      const box = field.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(written);
      const width = range.getBoundingClientRect().width / written.textContent.length;
      const columns = Math.round(screen.width / width);
      const indent = parseFloat(getComputedStyle(field).textIndent) * box.width / field.offsetWidth;
      let row = Math.round((box.top - screen.top) / (screen.height / rows.length));
      let column = Math.round((box.left + indent - screen.left) / width);
      for (const character of field.value) {
        if (column === columns)
          row++, column = 0;
        if (row < rows.length)
          rows[row] = rows[row].slice(0, column).padEnd(column) + character + rows[row].slice(column + 1);
        column++;
      }
    }
    return rows.map((row) => row.replace(/ +$/, ''));
  });
}

// Waits until the screen begins with `rows` and is blank below them;
// fails showing the screen as it was. `rows` may be a function of the
// terminal's columns, asked again each time the screen is looked at, as a
// terminal fitted to a new size gets them a frame or more later.
async function expectScreen(rows, tab = page) {
  const matches = (screen, want) => want.every((row, i) => screen[i] === row) &&
    screen.slice(want.length).every((row) => row === '');
  const expected = async () => {
    if (typeof rows !== 'function')
      return rows;
    const columns = await columnsOf(tab);
    return columns ? rows(columns) : null; // nothing to measure the cells by yet
  };
  let screen = [], want = null;
  for (let waited = 0; waited < 10000; waited += 20) {
    screen = await screenOf(tab);
    want = await expected();
    if (want && matches(screen, want))
      return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  want = want || [];
  assert.deepEqual(screen, want.concat(Array(Math.max(0, screen.length - want.length)).fill('')));
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function report(number, integer, hex) {
  return ['Number: ' + number, 'As integer: ' + integer, 'As hexadecimal = ' + hex, ''];
}

// The report of a number, worked out here exactly: the float nearest to
// it (tests/exact-float.js), and its report.
function reportOf(typed) {
  return reportOfBits(nearestBits(typed));
}

// Puts text on the clipboard, as a person copies it, then pastes it at the
// page with Ctrl-V.
async function paste(text, tab = page) {
  await copyToClipboard(text, tab);
  await withControl('v', tab);
}

// The integers 1 to count, each on its line.
function integers(count) {
  return Array.from({ length: count }, (_, i) => String(i + 1));
}

// LINES as the terminal shows them COLUMNS wide: each wrapped onto as many
// rows as it takes, each row without its trailing blanks, as screenOf
// reads it.
function wrapped(lines, columns) {
  return lines.flatMap((line) => line === '' ? [''] : Array.from(
    { length: Math.ceil(line.length / columns) },
    (_, i) => line.slice(i * columns, (i + 1) * columns).replace(/ +$/, '')));
}

// The terminal's columns: its screen's width over the width of a
// character; 0 while no row holds text.
function columnsOf(tab) {
  return tab.evaluate(() => {
    const row = Array.from(document.querySelectorAll('.xterm-rows > div')).find((row) => row.textContent.trim());
    if (!row)
      return 0;
    const range = document.createRange();
    range.selectNodeContents(row);
    const cell = range.getBoundingClientRect().width / row.textContent.length;
    return Math.round(document.querySelector('.xterm-screen').getBoundingClientRect().width / cell);
  });
}

// The status, once it says TEXT; else fails showing what it said.
async function expectStatus(text, tab = page) {
  let said;
  for (let waited = 0; waited < 3000; waited += 20) {
    said = await tab.evaluate(() => document.querySelector('[role=status]').textContent);
    if (said === text)
      return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  assert.equal(said, text);
}

// What the status says while the program waits after the report ROWS (as
// reportOf gives them): the report's lines, each minus sign U+2212, as the
// panel has it; the prompt names the field.
function statusOf(rows) {
  return rows.filter((row) => row).join('\n').replace(/-/g, '\u2212');
}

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

async function typeLine(text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

function withControl(key, tab = page) {
  return controlKey(tab, key);
}

function copyToClipboard(text, tab = page) {
  return withScratchArea(tab, text, ['a', 'c']);
}

function clipboardText(tab = page) {
  return withScratchArea(tab, '', ['v']);
}

// The page writes the clipboard a moment after Ctrl-C: read until it holds
// the text.
async function expectClipboard(text, tab = page) {
  let held;
  for (let waited = 0; waited < 5000; waited += 50) {
    held = await clipboardText(tab);
    if (held === text)
      return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.equal(held, text);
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

// A phone's width, or the least that the engine's window takes.
function phoneWidth() {
  return Math.max(phone.width, session.narrowest);
}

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
// The panel of the latest report's bits.

// n / d as a plain decimal, every digit, by long division; d must be a
// product of twos and fives, so that it ends.
function exactDecimal(n, d) {
  const sign = n < 0n ? '-' : '';
  if (n < 0n)
    n = -n;
  let text = (n / d).toString(), rest = n % d;
  if (rest)
    text += '.';
  while (rest) {
    rest *= 10n;
    text += (rest / d).toString();
    rest %= d;
  }
  return sign + text;
}
const minus = '\u2212';
const power = (k) => '2^' + (k < 0 ? minus + -k : k) + ' = ' +
  (k < 0 ? exactDecimal(1n, 2n ** BigInt(-k)) : (2n ** BigInt(k)).toString());
const two = (k) => 2n ** BigInt(k);
const ten = (k) => 10n ** BigInt(k);

// The patterns, each worked out by hand from its bits: sign s, exponent
// field e, fraction f; a normal value is (2^23 + f) * 2^(e - 150), a
// subnormal one f * 2^-149. The gap away from zero is 2^(max(e, 1) - 150);
// toward zero the same but at a power of two (f = 0, e > 1), where the
// values below are twice as close. value and error are [numerator,
// denominator]; up and down the exponents of the gaps; shortest the shortest
// text stored as the bits, as in tests/shortest-cases.txt.
const patterns = [
  // 0 and -0: the least subnormal, 2^-149, either way.
  { typed: '0', bits: 0x00000000, kind: 'zero', shortest: '0', value: [0n, 1n], up: -149, down: -149, error: [0n, 1n] },
  { typed: '-0', bits: 0x80000000, kind: 'zero', shortest: '-0', value: [0n, 1n], up: -149, down: -149, error: [0n, 1n] },
  // 1 = 2^23 * 2^(127 - 150): 2^-23 up, 2^-24 down to 1 - 2^-24.
  { typed: '1', bits: 0x3F800000, kind: 'normal', shortest: '1', value: [1n, 1n], up: -23, down: -24, error: [0n, 1n] },
  // e = 0x7B = 123, f = 0x4CCCCD: (8388608 + 5033165) / 2^27 = 13421773 / 2^27.
  { typed: '0.1', bits: 0x3DCCCCCD, kind: 'normal', shortest: '0.1', value: [13421773n, two(27)], up: -27, down: -27,
    error: [13421773n * 10n - two(27), two(27) * 10n] },
  // 2^24 (e = 151): 2 up, 1 down; 16777217 lies halfway and goes to the even one.
  { typed: '16777217', bits: 0x4B800000, kind: 'normal', shortest: '16777216', value: [two(24), 1n], up: 1, down: 0, error: [-1n, 1n] },
  // f = 0x116C2 = 71362, a subnormal: 71362 / 2^149.
  { typed: '1e-40', bits: 0x000116C2, kind: 'subnormal', shortest: '1e-40', value: [71362n, two(149)], up: -149, down: -149,
    error: [71362n * ten(40) - two(149), two(149) * ten(40)] },
  { typed: '1.401298464324817e-45', bits: 0x00000001, kind: 'subnormal', shortest: '1e-45', value: [1n, two(149)], up: -149, down: -149,
    error: [ten(60) - 1401298464324817n * two(149), two(149) * ten(60)] },
  // The largest subnormal, (2^23 - 1) / 2^149; the next one up is 2^-126.
  { typed: '1.1754942e-38', bits: 0x007FFFFF, kind: 'subnormal', shortest: '1.1754942e-38', value: [two(23) - 1n, two(149)], up: -149, down: -149,
    error: [(two(23) - 1n) * ten(45) - 11754942n * two(149), two(149) * ten(45)] },
  // The smallest normal, 2^-126 (e = 1): its neighbours both 2^-149 away.
  { typed: '1.17549435e-38', bits: 0x00800000, kind: 'normal', shortest: '1.1754944e-38', value: [1n, two(126)], up: -149, down: -149,
    error: [ten(46) - 117549435n * two(126), two(126) * ten(46)] },
  // The largest finite, (2^24 - 1) * 2^104 (e = 254): infinity above it.
  { typed: '3.4028235e38', bits: 0x7F7FFFFF, kind: 'normal', shortest: '3.4028235e38', value: [(two(24) - 1n) * two(104), 1n], up: null, down: 104,
    error: [(two(24) - 1n) * two(104) - 34028235n * ten(31), 1n] },
  { typed: 'inf', bits: 0x7F800000, kind: 'infinity' },
  { typed: '-inf', bits: 0xFF800000, kind: 'infinity' },
  { typed: 'nan', bits: 0x7FC00000, kind: 'quiet NaN' },
];

// What the panel should say of a pattern, by its term.
function panelOf({ bits, kind, value, up, down, error, shortest }) {
  const s = bits >>> 31, e = bits >>> 23 & 0xFF, f = bits & 0x7FFFFF;
  const ebits = e.toString(2).padStart(8, '0'), fbits = f.toString(2).padStart(23, '0');
  const meaning = e === 255 ? (f ? 'all ones, NaN' : 'all ones, infinity') :
    e === 0 ? (f ? 'all zeros, 2^' + minus + '126, no leading 1' : 'all zeros, zero') :
      '2^(' + e + ' ' + minus + ' 127) = 2^' + (e < 127 ? minus + (127 - e) : e - 127);
  const rows = {
    'Sign, bit 31': s + ': ' + (s ? minus : '+'),
    'Exponent, bits 30\u201323': ebits + ' = ' + e + ': ' + meaning,
    'Fraction, bits 22\u20130': '0x' + f.toString(16).toUpperCase().padStart(6, '0') +
      (e === 255 ? '' : ', significand ' + (e ? '1.' : '0.') + fbits + ' (binary)'),
    'Class': kind,
  };
  if (e === 255) {
    rows['Exact value stored'] = f ? 'NaN, not a number' : (s ? minus : '+') + 'infinity';
    rows['Gaps to the next values'] = 'none';
    rows['Error: stored minus typed'] = 'none: an infinity or a NaN was typed';
    return rows;
  }
  rows['Exact value stored'] = (s ? minus : '') + exactDecimal(value[0], value[1]);
  rows['The text of fewest significant digits that is stored as these bits'] = shortest.split('-').join(minus);
  const [above, below] = s ? [down, up] : [up, down];
  const none = 'none: the next one is ' + (s ? minus : '+') + 'infinity';
  rows['Gap to the next value up'] = above === null ? none : power(above);
  rows['Gap to the next value down'] = below === null ? none : power(below);
  if (error)
    rows['Error: stored minus typed'] = error[0] === 0n ? '0, stored exactly' :
      (error[0] > 0n ? '+' : '') + exactDecimal(error[0], error[1]).replace('-', minus);
  return rows;
}

// The panel as shown: the bits of each field, then each term's description.
function panelShown(tab) {
  return tab.evaluate(() => [
    Array.from(document.querySelectorAll('#panel .field'), (field) =>
      field.querySelector('.name').textContent + ' ' + field.querySelector('.bits').textContent),
    Object.fromEntries(Array.from(document.querySelectorAll('#panel dl > div'), (item) =>
      [item.querySelector('dt').textContent, item.querySelector('dd').textContent])),
  ]);
}

function fieldsOf(bits) {
  const text = (bits >>> 0).toString(2).padStart(32, '0');
  return ['Sign ' + text.slice(0, 1), 'Exponent ' + text.slice(1, 9), 'Fraction ' + text.slice(9)];
}

test('the panel shows each pattern\'s fields, exact value, gaps and error', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  assert.match(await tab.evaluate(() => document.getElementById('panel').textContent),
    /Once you type a number, this shows its 32 bits/);
  for (const pattern of patterns) {
    await tab.keyboard.type(pattern.typed);
    await tab.keyboard.press('Enter');
    const hex = pattern.bits.toString(16).toUpperCase().padStart(8, '0').replace(/^0+(?=.)/, (zeros) => '.'.repeat(zeros.length));
    await tab.waitForFunction((hex) => document.querySelector('[role=status]').textContent.includes('= ' + hex), {}, hex);
    assert.deepEqual(await panelShown(tab), [fieldsOf(pattern.bits), panelOf(pattern)], pattern.typed);
  }
  await tab.close();
});

test('the panel gives every digit: 2^-149 has 105 significant ones', async () => {
  // 2^-149 = 5^149 / 10^149, and 5^149 has floor(149 log10 5) + 1 =
  // floor(104.1...) + 1 = 105 digits.
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await tab.keyboard.type('1e-45');
  await tab.keyboard.press('Enter');
  await tab.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('= .......1'));
  const exact = (await panelShown(tab))[1]['Exact value stored'];
  assert.equal(exact.replace(/^0\.0*/, '').length, 105);
  assert.equal(exact, '0.' + (5n ** 149n).toString().padStart(149, '0'));
  await tab.close();
});

// The panel's module, as the page's script holds it, alone in a page of
// its own with the elements it takes, its exports named FloatPanel.
async function openPanelModule() {
  const script = bundle(path.join(__dirname, '..', 'web', 'panel.js'), { globalName: 'FloatPanel' }).text;
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-panel-')), 'panel.html');
  fs.writeFileSync(file, '<!DOCTYPE html>\n<html lang="en"><meta charset="utf-8"><title>panel</title>' +
    '<details id="panel"><summary>Bits</summary><div id="panel-body"></div></details>' +
    '<script>' + script + '</script></html>\n');
  return [await session.open(file, desktop), file];
}

test('the panel\'s own function on the two kinds of NaN, which no input gives both of', async () => {
  const [tab, file] = await openPanelModule();
  const kinds = await tab.evaluate(() => [0x7FC00000, 0x7FA00000].map((bits) =>
    Object.fromEntries(window.FloatPanel.describe(bits, '')).Class));
  assert.deepEqual(kinds, ['quiet NaN', 'signalling NaN']);
  const rows = await tab.evaluate(() => window.FloatPanel.describe(0x7FA00000, 'nan'));
  assert.deepEqual(Object.fromEntries(rows), {
    Sign: '0: +',
    Exponent: '11111111 = 255: all ones, NaN',
    // 0x7FA00000 = 0 11111111 0100...0: bit 22, the quiet bit, clear.
    Fraction: '0x200000',
    Class: 'signalling NaN',
    'Exact value': 'NaN, not a number',
    Gaps: 'none',
    Error: 'none: an infinity or a NaN was typed',
  });
  await tab.close();
  fs.rmSync(path.dirname(file), { recursive: true });
});

test('the panel says why it shows no error where the line was not one plain number', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  // 0.5 = 2^23 * 2^(126 - 150): e = 126, f = 0, bits 0x3F000000, stored
  // exactly. The panel shows the last report of a line, a word's zero, and
  // infinity for 1e39; an empty line after a number, as copied text often
  // ends, leaves the number's error.
  const half = 0x3F000000;
  for (const [line, bits, error] of [['0.5', half, '0, stored exactly'], ['  0.5  ', half, '0, stored exactly'],
    ['0.5\n', half, '0, stored exactly'],
    ['1 0.5', half, 'not worked out: the line holds more than one number'],
    ['0x1p-1', half, 'not worked out for hexadecimal text'], ['abc', 0, 'none: nothing was read'],
    ['5e-401', 0, 'not worked out for an exponent beyond \u00b1400'],
    ['0.' + '5'.padEnd(999, '0'), half, 'not worked out for more than 1,000 characters'],
    ['0.' + '5'.padEnd(998, '0'), half, '0, stored exactly'],
    ['1e39', 0x7F800000, 'none: beyond the largest finite value, infinity is stored']]) {
    await tab.evaluate(() => { document.querySelector('[role=status]').textContent = ''; });
    await paste(line + '\n', tab);
    await tab.waitForFunction(() => document.querySelector('[role=status]').textContent);
    const [fields, rows] = await panelShown(tab);
    assert.deepEqual([fields, rows['Error: stored minus typed']], [fieldsOf(bits), error], line);
  }
  // Once the program has ended, and after it starts again, the panel keeps
  // the last report: 1e39's infinity, which %8.6f prints as inf after five
  // blanks.
  const last = await panelShown(tab);
  await withControl('d', tab);
  await expectScreen(['Number:      inf', 'As integer: 2139095040', 'As hexadecimal = 7F800000', '', prompt, endLine], tab);
  assert.deepEqual(await panelShown(tab), last);
  await tab.keyboard.press('Enter');
  await expectScreen(['Number:      inf', 'As integer: 2139095040', 'As hexadecimal = 7F800000', '', prompt, endLine, '', prompt], tab);
  assert.deepEqual(await panelShown(tab), last);
  await tab.close();
});

// Ctrl-D hands the program part of a line, and it waits for the rest with
// no new report: the panel's error stays that of the line its report is of.
test('the panel\'s error is of the line its report is of, whatever part of the next is handed over', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const error = async () => (await panelShown(tab))[1]['Error: stored minus typed'];
  // 0.5 and 12 (1.5 * 2^3) are stored exactly.
  await tab.keyboard.type('0.5');
  await tab.keyboard.press('Enter');
  await tab.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('= 3F000000'));
  assert.equal(await error(), '0, stored exactly');
  await tab.keyboard.type('1');
  await withControl('d', tab);
  await expectScreen(reportOf('0.5').concat([prompt + ' 1']), tab);
  await pause(200);
  assert.equal(await error(), '0, stored exactly');
  await tab.keyboard.type('2');
  await tab.keyboard.press('Enter');
  await tab.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('= 41400000'));
  assert.equal(await error(), '0, stored exactly');
  await tab.close();
});

test('during a paste the panel is drawn once, when the program waits', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await tab.evaluate(() => {
    window.panelDrawn = 0;
    new MutationObserver(() => window.panelDrawn++)
      .observe(document.getElementById('panel-body'), { childList: true });
  });
  await paste(integers(1000).join('\n') + '\n', tab);
  await expectScreen(reportOf('1000').concat([prompt]), tab);
  await pause(200);
  assert.equal(await tab.evaluate(() => window.panelDrawn), 1);
  // 1000 = 1.953125 * 2^9: e = 136, f = 0.953125 * 2^23 = 0x7A0000.
  assert.deepEqual((await panelShown(tab))[0], fieldsOf(0x447A0000));
  await tab.close();
});

// The panel's box and the terminal's and the field's, and whether the page
// scrolls sideways.
function layoutOf(tab) {
  return tab.evaluate(() => {
    const box = (element) => {
      const { left, top, right, bottom } = element.getBoundingClientRect();
      return { left, top, right, bottom };
    };
    return {
      open: document.getElementById('panel').open,
      panel: box(document.getElementById('panel')),
      terminal: box(document.querySelector('.xterm-screen')),
      field: box(document.getElementById('line')),
      wide: document.documentElement.scrollWidth > window.innerWidth,
      focused: document.activeElement.id === 'line',
    };
  });
}
const apart = (a, b) => a.right <= b.left + 1 || b.right <= a.left + 1 ||
  a.bottom <= b.top + 1 || b.bottom <= a.top + 1;

// The layout once READY says it is: the terminal is fitted to a new box at
// a frame of its own, which a machine under load may draw late. After 5 s,
// the layout as it is.
async function settledLayout(tab, ready) {
  let layout = await layoutOf(tab);
  for (let waited = 0; waited < 5000 && !ready(layout); waited += 100) {
    await pause(100);
    layout = await layoutOf(tab);
  }
  return layout;
}

async function fold(tab) {
  const summary = await tab.evaluate(() => {
    const { x, y, width, height } = document.querySelector('#panel summary').getBoundingClientRect();
    return { x: x + width / 2, y: y + height / 2 };
  });
  await tab.mouse.click(summary.x, summary.y);
  await pause(300);
}

for (const [name, viewport, side] of [['a desktop', desktop, 'beside'], ['a phone', phone, 'below']]) {
  test('on ' + name + ' the panel is ' + side + ' the terminal, covers neither it nor the field, and folds', async () => {
    const tab = await openPage(pagePath, { ...viewport, width: Math.max(viewport.width, session.narrowest) });
    await expectScreen(['', prompt], tab);
    let layout = await layoutOf(tab);
    // Open at first on a wide screen only.
    assert.equal(layout.open, side === 'beside');
    if (!layout.open)
      await fold(tab);
    await tab.keyboard.type('0.1');
    await tab.keyboard.press('Enter');
    await tab.keyboard.type('7');
    await expectScreen(reportOf('0.1').concat([prompt + ' 7']), tab);
    const beside = (open) => side === 'beside' ? open.panel.left >= open.terminal.right - 1 :
      open.panel.top >= open.terminal.bottom - 1;
    layout = await settledLayout(tab, beside);
    assert.ok(layout.open && layout.focused && !layout.wide, JSON.stringify(layout));
    assert.ok(beside(layout), JSON.stringify(layout));
    assert.ok(apart(layout.panel, layout.terminal) && apart(layout.panel, layout.field), JSON.stringify(layout));
    await screenshot(tab, 'float-inspector-panel-' + (side === 'beside' ? 'desktop' : 'phone'));
    if (side === 'below') {
      // An on-screen keyboard takes half the height: the prompt and the
      // field stay in view above the panel.
      await tab.setViewport({ ...viewport, width: Math.max(viewport.width, session.narrowest), height: 420 });
      await tab.waitForFunction(() => innerHeight === 420);
      await expectScreen(reportOf('0.1').concat([prompt + ' 7']), tab);
      const small = await settledLayout(tab, (small) => apart(small.panel, small.terminal));
      assert.ok(small.field.top >= 0 && small.field.bottom <= 420 && apart(small.panel, small.field) &&
        apart(small.panel, small.terminal), JSON.stringify(small));
      await tab.setViewport({ ...viewport, width: Math.max(viewport.width, session.narrowest) });
      await expectScreen(reportOf('0.1').concat([prompt + ' 7']), tab);
    }
    // Folded, the terminal takes the room; the field stays at the prompt
    // and keeps the keyboard.
    await fold(tab);
    await tab.keyboard.type('5');
    await expectScreen(reportOf('0.1').concat([prompt + ' 75']), tab);
    const grown = (folded) => folded.terminal.bottom > layout.terminal.bottom + 1 ||
      folded.terminal.right > layout.terminal.right + 1;
    const folded = await settledLayout(tab, grown);
    assert.ok(!folded.open && folded.focused && !folded.wide, JSON.stringify(folded));
    assert.ok(grown(folded), JSON.stringify([layout, folded]));
    assert.ok(apart(folded.panel, folded.terminal) && apart(folded.panel, folded.field), JSON.stringify(folded));
    await tab.close();
  });
}

test('on a desktop the touch screen\'s controls are hidden, the session\'s shown', async () => {
  assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('#controls button'),
    (button) => [button.textContent, button.getClientRects().length])),
  [['Save session', 1], ['Copy session', 1], ['End input', 0], ['Stop', 0]]);
});

test('a page whose program cannot load says so in plain words', async () => {
  const html = fs.readFileSync(pagePath, 'utf8');
  const wasm = 'data:application/octet-stream;base64,';
  assert.ok(html.includes(wasm + 'AGFzbQ'), 'the page holds no inlined program');
  const broken = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-page-')), 'broken.html');
  // Without the page's policy, which would refuse the changed script itself.
  fs.writeFileSync(broken, html.replace(wasm + 'AGFzbQ', wasm + 'AAAAAA')
    .replace(/<meta http-equiv="Content-Security-Policy"[^>]*>/, ''));
  const errors = session.errors.length;
  const tab = await openPage(broken, desktop);
  await tab.waitForFunction(() => document.querySelector('#fault:not([hidden])'), { timeout: 10000 });
  assert.match(await tab.evaluate(() => document.getElementById('fault').textContent), /cannot run/);
  await tab.close();
  session.errors.length = errors; // those of the broken page
  fs.rmSync(path.dirname(broken), { recursive: true });
});


// ---------------------------------------------------------------------------
// Chromium only: trusted input in the shapes of on-screen keyboards, through
// the DevTools protocol; the accessibility tree; touch emulation.
const chromiumOnly = engine === 'chromium';
const android = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
  '(KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36';

async function openPhone() {
  const tab = await openPage(pagePath, phone);
  await tab.setUserAgent(android);
  await expectScreen(['', prompt], tab);
  return [tab, await tab.createCDPSession()];
}

const keyCodes = { '-': 189, '.': 190 };
function keyCode(character) {
  return keyCodes[character] || character.charCodeAt(0);
}

// Gboard's shape: a keydown with keyCode 229, the text, a keyup, for each
// character. With no wait, the events are sent at once, none waiting for the
// one before; else each comes that long after the one before.
function gboard(wait) {
  return async (cdp, text) => {
    const sent = [];
    const send = async (method, parameters) => {
      sent.push(cdp.send(method, parameters));
      if (wait) {
        await Promise.all(sent);
        await pause(wait);
      }
    };
    for (const character of text) {
      await send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified' });
      await send('Input.insertText', { text: character });
      await send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified' });
    }
    await Promise.all(sent);
  };
}

const keyboards = [
  ['text with no key event, whole', '-2.5', (cdp, text) => cdp.send('Input.insertText', { text })],
  ['text with no key event, a character at a time', '0.1', async (cdp, text) => {
    for (const character of text)
      await cdp.send('Input.insertText', { text: character });
  }],
  ['Gboard\'s shape, as fast as events go', '13.625', gboard(0)],
  ['Gboard\'s shape, 100 ms between its events', '6.25', gboard(100)],
  // Longer than the rest of the prompt's row: the field wraps it.
  ['Gboard\'s shape, a number longer than its row', '0.12345678901234567890123456789', gboard(0)],
  ['Gboard\'s Backspace: 12, a deletion, 9', '19', async (cdp) => {
    await gboard(0)(cdp, '12');
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified', commands: ['deleteBackward'] });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified' });
    await gboard(0)(cdp, '9');
  }],
  ['a composition, then its commit', '2.75', async (cdp, text) => {
    for (let length = 1; length <= text.length; length++)
      await cdp.send('Input.imeSetComposition', { text: text.slice(0, length), selectionStart: length, selectionEnd: length });
    await cdp.send('Input.insertText', { text });
  }],
  ['iOS\'s shape: a keydown with the real key, then the text', '-7.5', async (cdp, text) => {
    for (const character of text) {
      const key = { key: character, windowsVirtualKeyCode: keyCode(character) };
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
      await cdp.send('Input.insertText', { text: character });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    }
  }],
  ['autocorrect replacing the word 3.4 by 3.5', '3.5', async (cdp) => {
    await cdp.send('Input.insertText', { text: '3.4' });
    await cdp.send('Input.imeSetComposition', { text: '3.5', selectionStart: 3, selectionEnd: 3, replacementStart: 0, replacementEnd: 3 });
    await cdp.send('Input.insertText', { text: '3.5' });
  }],
];

for (const [shape, number, type] of keyboards) {
  test('on-screen keyboards: ' + shape + ' reports ' + number, { skip: !chromiumOnly }, async () => {
    const [tab, cdp] = await openPhone();
    await type(cdp, number);
    // All of the line is in view, however long: the field scrolls neither way.
    assert.ok(await tab.evaluate(() => {
      const field = document.getElementById('line');
      return field.scrollWidth <= field.clientWidth && field.scrollHeight <= field.clientHeight;
    }), 'the field hides some of ' + number);
    await tab.keyboard.press('Enter');
    await expectScreen(reportOf(number).concat([prompt]), tab);
    await tab.close();
  });
}

// Text of many lines with no paste event, as a keyboard's clipboard strip
// sends it: read line by line, a word on its own line dropping no number.
test('on-screen keyboards: lines inserted with no paste event are read one by one', { skip: !chromiumOnly }, async () => {
  const [tab, cdp] = await openPhone();
  await tab.evaluate(() => { window.terminalOutput.length = 0; });
  await cdp.send('Input.insertText', { text: 'value\n0.1\n2.5\n3' });
  await expectScreen(reportOf('2.5').concat([prompt + ' 3']), tab);
  const output = (await tab.evaluate(() => window.terminalOutput.join(''))).replace(/\r/g, '');
  const reported = [...output.matchAll(/As integer: (-?\d+)\n/g)].map((match) => match[1]);
  assert.deepEqual(reported, ['0', reportOf('0.1')[1].slice(12), reportOf('2.5')[1].slice(12)]);
  await tab.close();
});

test('the accessibility tree: the field is named by the prompt, the status holds the report', { skip: !chromiumOnly }, async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const tree = () => tab.accessibility.snapshot({ interestingOnly: false });
  const find = (node, match) => match(node) ? node :
    (node.children || []).map((child) => find(child, match)).find(Boolean);
  const textOf = (node) => node.role === 'StaticText' ? node.name :
    (node.children || []).map(textOf).join('');
  const focused = find(await tree(), (node) => node.focused);
  assert.deepEqual([focused.role, focused.name], ['textbox', prompt]);
  // The text boxes: the field, and the panel's for a pattern of bits;
  // xterm.js's own is not shown.
  const boxes = (node) => (node.role === 'textbox' ? [node.name] : [])
    .concat(...(node.children || []).map(boxes));
  assert.deepEqual(boxes(await tree()), ['Bits to type: 8 hexadecimal digits (0x or not) or 32 binary digits', prompt]);
  assert.ok(find(await tree(), (node) => node.role === 'main'), 'no main landmark');
  await tab.keyboard.type('0.1');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('0.1').concat([prompt]), tab);
  const status = find(await tree(), (node) => node.role === 'status');
  assert.equal(textOf(status).replace(/\s+/g, ' '), reportOf('0.1').slice(0, 3).join(' '));
  // Once the program has ended, the line that says so names the field.
  await withControl('d', tab);
  await expectScreen(reportOf('0.1').concat([prompt, endLine]), tab);
  const ended = find(await tree(), (node) => node.focused);
  assert.deepEqual([ended.role, ended.name], ['textbox', endLine]);
  await tab.close();
});

test('on a touch screen a report\'s hexadecimal digits can be selected as on any page', { skip: !chromiumOnly }, async () => {
  const [tab] = await openPhone();
  await tab.keyboard.type('1');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('1').concat([prompt]), tab);
  // What a long press does: the browser selects the word under the finger,
  // where the page lets it.
  const selected = await tab.evaluate(() => {
    const row = document.querySelectorAll('.xterm-rows > div')[2];
    const range = document.createRange();
    range.selectNodeContents(row);
    const box = range.getBoundingClientRect();
    const x = box.left + box.width / row.textContent.length * 20.5, y = box.top + box.height / 2;
    const under = document.caretRangeFromPoint(x, y);
    const selection = getSelection();
    selection.collapse(under.startContainer, under.startOffset);
    selection.modify('move', 'backward', 'word');
    selection.modify('extend', 'forward', 'word');
    return String(selection);
  });
  assert.equal(selected, '3F800000');
  // The on-screen keyboard going away resizes the window; the selection stays
  // for the browser's menu to copy.
  await tab.setViewport({ ...phone, width: phoneWidth(), height: 500 });
  await tab.waitForFunction(() => innerHeight === 500);
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100))));
  await expectScreen(reportOf('1').concat([prompt]), tab);
  assert.equal(await tab.evaluate(() => String(getSelection())), '3F800000');
  await tab.close();
});

test('on a touch screen a long press on the panel\'s exact value selects all of it', { skip: !chromiumOnly }, async () => {
  const [tab] = await openPhone();
  await tab.keyboard.type('0.1');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('0.1').concat([prompt]), tab);
  await fold(tab); // folded at first on a phone
  const selected = await tab.evaluate(() => {
    const value = document.querySelector('#panel .exact-value dd');
    value.scrollIntoView();
    const box = value.getBoundingClientRect();
    const under = document.caretRangeFromPoint(box.left + box.width / 3, box.top + box.height / 2);
    const selection = getSelection();
    selection.collapse(under.startContainer, under.startOffset);
    selection.modify('move', 'backward', 'word');
    selection.modify('extend', 'forward', 'word');
    return String(selection);
  });
  // 0.1 is stored as 13421773 / 2^27 = 13421773 * 5^27 / 10^27.
  assert.equal(selected, '0.' + (13421773n * 5n ** 27n).toString().padStart(27, '0'));
  await tab.close();
});

test('the accessibility tree: the panel is a description list, read in order, and no live region', { skip: !chromiumOnly }, async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await tab.keyboard.type('-2');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('-2').concat([prompt]), tab);
  const find = (node, match) => match(node) ? node :
    (node.children || []).map((child) => find(child, match)).find(Boolean);
  const list = find(await tab.accessibility.snapshot({ interestingOnly: false }),
    (node) => node.role === 'DescriptionList');
  const read = (node) => node.role === 'term' || node.role === 'definition' ?
    [node.role + ' ' + textOfNode(node)] : (node.children || []).flatMap(read);
  const textOfNode = (node) => node.role === 'StaticText' ? node.name :
    (node.children || []).map(textOfNode).join('');
  // -2 = -(2^23 * 2^(128 - 150)): sign 1, e = 128, f = 0.
  assert.deepEqual(read(list).slice(0, 8), ['term Sign, bit 31', 'definition 1: \u2212',
    'term Exponent, bits 30\u201323', 'definition 10000000 = 128: 2^(128 \u2212 127) = 2^1',
    'term Fraction, bits 22\u20130', 'definition 0x000000, significand 1.' + '0'.repeat(23) + ' (binary)',
    'term Class', 'definition normal']);
  assert.ok(await tab.evaluate(() => !document.querySelector('#panel[aria-live], #panel [aria-live], #panel [role=status]')));
  await tab.close();
});

test('on a touch screen End input and Stop do what Ctrl-D and Ctrl-C do', { skip: !chromiumOnly }, async () => {
  const [tab] = await openPhone();
  const press = async (label) => {
    const buttons = await tab.$$('button');
    for (const button of buttons)
      if (await button.evaluate((element) => element.textContent) === label) {
        const box = await button.boundingBox();
        await tab.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        return;
      }
    assert.fail('no button ' + label);
  };
  await tab.keyboard.type('12');
  await press('End input');
  await tab.keyboard.type('3');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('123').concat([prompt]), tab);
  const columns = await columnsOf(tab); // the line that says the program ended wraps
  await tab.keyboard.type('4');
  await press('Stop');
  await expectScreen(wrapped(reportOf('123').concat([prompt + ' 4^C', endLine]), columns), tab);
  await tab.keyboard.press('Enter');
  await expectScreen(wrapped(reportOf('123').concat([prompt + ' 4^C', endLine, '', prompt]), columns), tab);
  await press('End input');
  await expectScreen(wrapped(reportOf('123').concat([prompt + ' 4^C', endLine, '', prompt, endLine]), columns), tab);
  // The field keeps the focus, and the on-screen keyboard stays open.
  assert.ok(await tab.evaluate(() => document.activeElement.id === 'line'));
  await tab.close();
});

// axe-core's rules, best practices among them, run in the page as it is
// in five states; WebKit's driver runs no script given as text. Its
// "incomplete" results (contrast over the field, which lies over the
// terminal's rows, it cannot judge) are no violations.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
async function axeViolations(tab) {
  await tab.evaluate(axeSource);
  return tab.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }).then((results) =>
    results.violations.map((violation) => violation.id + ': ' +
      violation.nodes.map((node) => node.target.join(' ')).join(', '))));
}

test('axe-core finds nothing to fault: loaded, after a report, after a paste of 1,000 lines, ended, on a phone', { skip: engine === 'webkit' }, async () => {
  const tab = await openPage(pagePath, desktop);
  try {
    await expectScreen(['', prompt], tab);
    assert.deepEqual(await axeViolations(tab), [], 'loaded');
    await tab.keyboard.type('0.1');
    await tab.keyboard.press('Enter');
    await expectScreen(reportOf('0.1').concat([prompt]), tab);
    assert.deepEqual(await axeViolations(tab), [], 'after a report');
    await paste(integers(1000).join('\n') + '\n', tab);
    await expectScreen(reportOf('1000').concat([prompt]), tab);
    assert.deepEqual(await axeViolations(tab), [], 'after a paste of 1,000 lines');
    await withControl('d', tab);
    await expectScreen(reportOf('1000').concat([prompt, endLine]), tab);
    assert.deepEqual(await axeViolations(tab), [], 'once the program has ended');
  } finally {
    await tab.close();
  }
  // Where the engine emulates touch, the controls are shown.
  if (engine !== 'chromium')
    return;
  const [phoneTab] = await openPhone();
  try {
    assert.deepEqual(await axeViolations(phoneTab), [], 'at 390 x 844 with touch');
  } finally {
    await phoneTab.close();
  }
});

// The helper text area of xterm.js takes no keys here: a screen reader and
// the Tab key find only the page's own field and the controls.
test('xterm.js\'s own text area is out of the tab order and of what a screen reader is shown', async () => {
  assert.deepEqual(await page.evaluate(() => {
    const area = document.querySelector('.xterm-helper-textarea');
    return [area.tabIndex, area.closest('[aria-hidden=true]') !== null];
  }), [-1, true]);
});

// ---------------------------------------------------------------------------
// Where the keyboard goes after a click, what the panel says of text that is
// no number, what a screen reader is given, the printed page, the light and
// the dark scheme.

// The box of the first element matching SELECTOR, in CSS pixels, scrolled
// into view where the panel holds more than it shows.
function boxOf(tab, selector) {
  return tab.evaluate((selector) => {
    const element = document.querySelector(selector);
    element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
    return { left, top, right, bottom, width, height };
  }, selector);
}

test('a click in the panel leaves the keyboard with the line; text selected there is copied, its minus a hyphen', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await tab.keyboard.type('-0.1');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('-0.1').concat([prompt]), tab);
  // -0.1 is stored as -13421773 / 2^27.
  const exact = exactDecimal(13421773n, two(27));
  assert.equal(await tab.evaluate(() => document.querySelector('#panel .exact-value dd').textContent), minus + exact);
  // Selected with the mouse and copied with Ctrl-C: a program reads it.
  const value = await boxOf(tab, '#panel .exact-value dd');
  await tab.mouse.move(value.left + 2, value.top + value.height / 2);
  await tab.mouse.down();
  await tab.mouse.move(value.left + value.width / 2, value.top + value.height / 2, { steps: 5 });
  await tab.mouse.up();
  await withControl('c', tab);
  await expectClipboard('-' + exact, tab);
  // Typed with the selection still there, the number goes to the line.
  await tab.keyboard.type('2');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('2').concat([prompt]), tab);
  // A click on the panel's text, and one on the page beside the terminal.
  for (const selector of ['#panel .class dd', '#panel .strip']) {
    const box = await boxOf(tab, selector);
    await tab.mouse.click(box.left + 3, box.top + box.height / 2);
    assert.ok(await tab.evaluate(() => document.activeElement.id === 'line'), selector);
    await tab.keyboard.type('0.5');
    await tab.keyboard.press('Enter');
    await expectScreen(reportOf('0.5').concat([prompt]), tab);
  }
  await tab.close();
});

// The rows of the screen in view and the field, with the panel open at a
// phone's width: is the whole line in view, after the prompt?
function lineInView(tab) {
  return tab.evaluate((prompt) => {
    const terminal = document.getElementById('terminal').getBoundingClientRect();
    const field = document.getElementById('line'), box = field.getBoundingClientRect();
    const row = Array.from(document.querySelectorAll('.xterm-rows > div'))
      .find((row) => row.textContent.startsWith(prompt)).getBoundingClientRect();
    return {
      prompt: row.top >= terminal.top - 0.5 && row.bottom <= terminal.bottom + 0.5,
      after: Math.abs(box.top - row.top) < 1,
      field: box.top >= terminal.top - 0.5 && box.bottom <= terminal.bottom + 0.5,
      whole: field.scrollTop === 0 && field.scrollHeight <= field.clientHeight + 1,
      caret: field.selectionStart === field.value.length,
    };
  }, prompt);
}

test('a line longer than the rows below the prompt: the screen moves up, the whole line and its caret in view', async () => {
  const tab = await openPage(pagePath, { ...phone, width: phoneWidth() });
  try {
    await expectScreen(['', prompt], tab);
    await fold(tab); // open it: folded at first on a phone
    await tab.keyboard.type('1');
    await tab.keyboard.press('Enter');
    await expectScreen(reportOf('1').concat([prompt]), tab);
    const columns = await columnsOf(tab);
    const rows = await tab.evaluate(() => document.querySelectorAll('.xterm-rows > div').length);
    // One row more than those from the prompt's to the screen's end.
    const long = '0.' + '1'.repeat((rows - 4) * columns - prompt.length - 1 - 2 + 1);
    await paste(long, tab);
    const all = { prompt: true, after: true, field: true, whole: true, caret: true };
    assert.deepEqual(await lineInView(tab), all, 'pasted');
    await tab.keyboard.type('1');
    assert.deepEqual(await lineInView(tab), all, 'a key typed');
    await tab.keyboard.press('Backspace');
    assert.deepEqual(await lineInView(tab), all, 'a key erased');
    await tab.keyboard.press('Enter');
    await expectScreen(wrapped(reportOf(long).concat([prompt]), columns), tab);
  } finally {
    await tab.close();
  }
});

// What the panel says of text that is no number: the text, that nothing
// was read and that the program stores 0; that the number READ before it
// in its word was read; and ADVICE.
function unreadNote(text, read = '', advice = '') {
  return '\u201c' + text + '\u201d is not a number: nothing was read, and the program stores 0 for it.' +
    (read && ' The ' + read + ' before it was read, and reported before this one.') + advice;
}
const withAPoint = (number) => ' A decimal number is written with a point: ' + number + '.';

test('the panel says which text was not a number, that nothing was read and that 0 is stored', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const note = () => tab.evaluate(() => {
    const note = document.querySelector('#panel .unread');
    return note && note.textContent;
  });
  // The line, and the text of it that the program could not read: after 3,
  // after 1.5, after 1e5 (the rest of the word), or all of it.
  // A comma between digits is the decimal point of many a keyboard.
  for (const [line, text, read, advice] of [['3,14', ',14', '3', withAPoint('3.14')], ['hello', 'hello'],
    ['-2,5', ',5', minus + '2', withAPoint(minus + '2.5')], ['1.5,25', ',25', '1.5'], ['3,x', ',x', '3'],
    ['1.5\u{1F600}', '\u{1F600}', '1.5'], ['1e5x', 'x', '1e5'], ['.', '.'], ['2 0.5 -', '-'],
    ['x'.repeat(60), 'x'.repeat(40) + '\u2026'], ['0', null], ['5e-401', null]]) {
    await tab.evaluate(() => { document.querySelector('[role=status]').textContent = ''; });
    await paste(line + '\n', tab);
    await tab.waitForFunction(() => document.querySelector('[role=status]').textContent);
    const [fields, rows] = await panelShown(tab);
    assert.deepEqual([fields, await note()], [fieldsOf(0), text && unreadNote(text, read, advice)], line);
    if (text)
      assert.equal(rows['Error: stored minus typed'], 'none: nothing was read', line);
  }
  await tab.close();
});

// The text a screen reader is given of the panel and the status.
function spoken(tab) {
  return tab.evaluate(() => [document.querySelector('[role=status]').textContent,
    Array.from(document.querySelectorAll('#panel dd'), (dd) => dd.textContent).join('\n')]);
}

test('what a screen reader is given: one minus sign, the U+2212 of the panel, in the status too', async () => {
  await typeLine('-2.5');
  await expectScreen(reportOf('-2.5').concat([prompt]));
  const [status, panel] = await spoken(page);
  // -2.5 = -1.25 * 2^1, stored exactly: its exponent's field 128.
  assert.equal(status, ['Number: ' + minus + '2.500000', 'As integer: ' + minus + '1071644672',
    'As hexadecimal = C0200000'].join('\n'));
  assert.ok(!panel.includes('-') && panel.includes(minus + '2.5\n'), panel);
});

test('the reports before the one on the screen are a list for a screen reader, the latest 4,000', async () => {
  const tab = await openPage(pagePath, desktop);
  try {
    await expectScreen(['', prompt], tab);
    // The list is drawn a share at a time once the program waits.
    const listed = async (count) => {
      await tab.waitForFunction((count) => document.querySelectorAll('#reports li').length === count, {}, count);
      return tab.evaluate(() => Array.from(document.querySelectorAll('#reports li'), (item) => item.textContent));
    };
    const lines = (typed) => reportOf(typed).slice(0, 3).join('\n').replace(/-/g, minus);
    // 1, -2.5 and 3 are listed; the zero of ,5 is on the screen.
    await paste('1\n-2.5\n3,5\n', tab);
    await expectScreen(report('0.000000', '0', '.......0').concat([prompt]), tab);
    assert.deepEqual(await listed(3), [lines('1'), lines('-2.5'), lines('3')]);
    // Once the program has ended, the last one too.
    await withControl('d', tab);
    await expectScreen(report('0.000000', '0', '.......0').concat([prompt, endLine]), tab);
    assert.deepEqual(await listed(4), [lines('1'), lines('-2.5'), lines('3'), lines('0')]);
    // Then 4,099 more before that of 4,100: the first 103 of them all go.
    await tab.keyboard.press('Enter');
    await expectScreen(report('0.000000', '0', '.......0').concat([prompt, endLine, '', prompt]), tab);
    await paste(integers(4100).join('\n') + '\n', tab);
    await expectScreen(reportOf('4100').concat([prompt]), tab);
    const all = await listed(4000);
    assert.deepEqual([all.length, all[0], all[3999]], [4000, lines('100'), lines('4099')]);
  } finally {
    await tab.close();
  }
});

test('the accessibility tree: each thing said once, the prompt only as the field\'s name', { skip: !chromiumOnly }, async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await tab.keyboard.type('0.1');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('0.1').concat([prompt]), tab);
  // What a screen reader says: the text, and the names of the landmarks
  // and fields it enters, which their text does not give them.
  const said = [];
  const walk = (node) => {
    if (node.role === 'StaticText' || node.name && ['textbox', 'complementary', 'main', 'region', 'status'].includes(node.role))
      said.push(node.name);
    (node.children || []).forEach(walk);
  };
  walk(await tab.accessibility.snapshot({ interestingOnly: false }));
  const count = (text) => said.filter((name) => name.includes(text)).length;
  // 0.1: e = 123 = 01111011, the fraction 0x4CCCCD.
  assert.deepEqual([count('Bits of the latest report'), count(prompt), count('01111011'),
    count('10011001100110011001101')], [1, 1, 1, 1], JSON.stringify(said));
  // After the next, 0.1's report is in the list of earlier ones, not laid
  // out and read all the same.
  await tab.keyboard.type('2');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('2').concat([prompt]), tab);
  said.length = 0;
  walk(await tab.accessibility.snapshot({ interestingOnly: false }));
  assert.deepEqual([count('Earlier reports'), count('Number: 0.100000'), count('As integer: 1036831949')], [1, 1, 1],
    JSON.stringify(said));
  await tab.close();
});

// The page's text where it prints, as pdftotext reads it, and each sheet's
// pixels as pdftoppm draws them: [text, sheets of [width, height, RGB bytes]].
async function printed(tab, format) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-print-'));
  try {
    const pdf = path.join(folder, 'page.pdf');
    fs.writeFileSync(pdf, await tab.pdf({ format, printBackground: false }));
    // Its ligatures as the letters they join.
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).replace(/\ufb01/g, 'fi').replace(/\ufb02/g, 'fl');
    execFileSync('pdftoppm', ['-r', '30', pdf, path.join(folder, 'sheet')]);
    const sheets = fs.readdirSync(folder).filter((name) => name.endsWith('.ppm')).sort().map((name) => {
      const data = fs.readFileSync(path.join(folder, name));
      const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.toString('latin1', 0, 40));
      return [Number(header[1]), Number(header[2]), data.subarray(header[0].length)];
    });
    return [text, sheets];
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test('printed on A4 and on Letter: the reports on the screen and the whole panel, black on white', { skip: engine === 'webkit' && 'WebKit\'s driver does not print' }, async () => {
  const tab = await openPage(pagePath, { ...phone, width: phoneWidth() });
  try {
    await expectScreen(['', prompt], tab);
    await tab.keyboard.type('-0.1');
    await tab.keyboard.press('Enter');
    await tab.keyboard.type('12.5');
    await expectScreen(reportOf('-0.1').concat([prompt + ' 12.5']), tab);
    // Folded on a phone, the panel prints whole all the same.
    const [, rows] = await panelShown(tab);
    const squeeze = (text) => text.replace(/\s+/g, '');
    for (const format of ['A4', 'Letter']) {
      const [text, sheets] = await printed(tab, format);
      for (const line of reportOf('-0.1').concat([prompt + ' 12.5'], Object.keys(rows), Object.values(rows)))
        assert.ok(squeeze(text).includes(squeeze(line)), format + ': not printed: ' + line);
      // Grey at most: black text on white, with no colour.
      for (const [width, height, rgb] of sheets) {
        let coloured = 0;
        for (let i = 0; i < width * height * 3; i += 3)
          if (Math.max(rgb[i], rgb[i + 1], rgb[i + 2]) - Math.min(rgb[i], rgb[i + 1], rgb[i + 2]) > 16)
            coloured++;
        assert.equal(coloured, 0, format + ': pixels in colour');
      }
    }
    // Printed, the panel is folded again as it was.
    assert.equal(await tab.evaluate(() => document.getElementById('panel').open), false);
    if (engine !== 'chromium')
      return;
    // In print media: the screen's text and the panel open, every text
    // black, on white, and axe-core finds nothing.
    // The media's change is told at the next frame.
    await tab.evaluate(() => { document.getElementById('copy').textContent = ''; });
    await tab.emulateMediaType('print');
    await tab.waitForFunction(() => document.getElementById('panel').open);
    assert.equal(await tab.evaluate(() => document.getElementById('copy').textContent),
      reportOf('-0.1').concat([prompt + ' 12.5']).join('\n'));
    assert.deepEqual(await tab.evaluate(() => {
      const colours = new Set([getComputedStyle(document.body).backgroundColor]);
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      while (walker.nextNode()) {
        const element = walker.currentNode.parentElement;
        if (walker.currentNode.textContent.trim() && element.getClientRects().length &&
            getComputedStyle(element).visibility === 'visible')
          colours.add(getComputedStyle(element).color);
      }
      return [...colours].sort();
    }), ['rgb(0, 0, 0)', 'rgb(255, 255, 255)']);
    assert.deepEqual(await axeViolations(tab), [], 'printed');
    await tab.emulateMediaType(null);
    await tab.waitForFunction(() => !document.getElementById('panel').open);
  } finally {
    await tab.close();
  }
});

// The page's colours as drawn: its background, the panel's, the scheme of
// the panel's scroll bar, the terminal's background and text, the field's
// text.
function colours(tab) {
  return tab.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return [style('body').backgroundColor, style('#panel').backgroundColor, style('#panel').colorScheme,
      style('.xterm-scrollable-element').backgroundColor, style('.xterm-rows').color, style('#line').color];
  });
}
const white = 'rgb(255, 255, 255)', black = 'rgb(0, 0, 0)';
const schemes = {
  light: [white, 'rgb(242, 242, 242)', 'light', white, black, black],
  dark: [black, 'rgb(17, 17, 17)', 'dark', black, white, white],
};
async function expectColours(tab, scheme) {
  let seen;
  for (let tries = 0; tries < 50; tries++) {
    seen = await colours(tab);
    if (JSON.stringify(seen) === JSON.stringify(schemes[scheme]))
      return;
    await pause(20);
  }
  assert.deepEqual(seen, schemes[scheme], scheme);
}

// Chromium changes the scheme the page is shown in as it runs; Firefox
// and WebKit are light as started, and Firefox is started dark too.
test('a light page and terminal where the browser asks for light, dark where it asks for dark, switched as it changes', async () => {
  const tab = await openPage(pagePath, desktop);
  try {
    await expectScreen(['', prompt], tab);
    await tab.keyboard.type('0.1');
    await tab.keyboard.press('Enter');
    await expectScreen(reportOf('0.1').concat([prompt]), tab);
    await expectColours(tab, 'light');
    if (engine !== 'webkit')
      assert.deepEqual(await axeViolations(tab), [], 'light scheme');
    if (engine === 'chromium') {
      for (const scheme of ['dark', 'light', 'dark']) {
        await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await expectColours(tab, scheme);
        await expectScreen(reportOf('0.1').concat([prompt]), tab);
      }
      assert.deepEqual(await axeViolations(tab), [], 'dark scheme');
    }
  } finally {
    await tab.close();
  }
  if (engine !== 'firefox')
    return;
  const dark = await launch(engine, { colorScheme: 'dark' });
  try {
    const tab = await dark.open(pagePath, desktop, recordTerminalOutput);
    await expectScreen(['', prompt], tab);
    await expectColours(tab, 'dark');
    assert.deepEqual(await axeViolations(tab), [], 'dark scheme');
    await typeAndWait('0.1', 0x3DCCCCCD, tab);
    assert.deepEqual(await contrastOfMessage(tab), ['passes'], 'the pattern\'s message, dark');
    assert.deepEqual(dark.errors, []);
  } finally {
    await dark.close();
  }
});

// Boxes that keep at least GAP pixels apart: 8, two thirds of the bit
// numbers' 12px font (4, as they were, read as one number).
const keepApart = (a, b, gap) => a.right + gap <= b.left || b.right + gap <= a.left ||
  a.bottom + gap <= b.top || b.bottom + gap <= a.top;

test('the field stops short of the terminal\'s scroll bar, and the strip\'s bit numbers keep apart', async () => {
  for (const viewport of [desktop, { ...phone, width: phoneWidth() }, { width: 700, height: 500 }]) {
    const tab = await openPage(pagePath, viewport);
    try {
      await expectScreen(['', prompt], tab);
      if (!await tab.evaluate(() => document.getElementById('panel').open))
        await fold(tab);
      await tab.keyboard.type('1');
      await tab.keyboard.press('Enter');
      await tab.keyboard.type('2');
      await expectScreen(reportOf('1').concat([prompt + ' 2']), tab);
      const field = await boxOf(tab, '#line');
      const bar = await boxOf(tab, '.xterm-scrollable-element > .scrollbar.vertical');
      assert.ok(field.right <= bar.left + 0.5, viewport.width + ': ' + JSON.stringify([field, bar]));
      // 31, 30 and 23, 22 and 0, each at an end of its field's box.
      const numbers = await tab.evaluate(() => Array.from(document.querySelectorAll('#panel .numbers span'), (span) => {
        const { left, top, right, bottom } = span.getBoundingClientRect();
        return { text: span.textContent, left, top, right, bottom };
      }));
      assert.deepEqual(numbers.map((number) => number.text), ['31', '30', '23', '22', '0']);
      for (const [i, a] of numbers.entries())
        for (const b of numbers.slice(i + 1))
          assert.ok(keepApart(a, b, 8), viewport.width + ': ' + JSON.stringify([a, b]));
      // Each number below its bit, across from it, wherever the fraction wraps.
      const pairs = await tab.evaluate((selectors) => {
        const spans = document.querySelectorAll('#panel .numbers span');
        return selectors.map((selector, i) => [document.querySelector(selector).getBoundingClientRect().toJSON(),
          spans[i].getBoundingClientRect().toJSON()]);
      }, [31, 30, 23, 22, 0].map(bitSelector));
      for (const [box, number] of pairs)
        assert.ok(number.left < box.right && number.right > box.left && number.top >= box.bottom - 0.5,
          viewport.width + ': ' + JSON.stringify([box, number]));
    } finally {
      await tab.close();
    }
  }
});

// The start: nothing on the page moves as it is first drawn and the
// program starts, on a desktop, where the panel opens beside the terminal,
// and on a phone (Chromium alone reports layout shifts). The page is
// served in two parts, the second, its own scripts, a moment after the
// first, so that the browser draws the page before they run, as it may
// where the page comes over a slow network.
function recordLayoutShifts() {
  window.layoutShifts = [];
  new PerformanceObserver((list) => {
    for (const shift of list.getEntries())
      window.layoutShifts.push(shift.sources.map((source) => (source.node && source.node.id) +
        ' from ' + JSON.stringify(source.previousRect) + ' to ' + JSON.stringify(source.currentRect)));
  }).observe({ type: 'layout-shift', buffered: true });
}
async function serveInTwoParts(file) {
  const html = fs.readFileSync(file, 'utf8'), cut = html.indexOf('<p id="fault"');
  assert.ok(cut > 0);
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.write(html.slice(0, cut));
    setTimeout(() => response.end(html.slice(cut)), 500);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { address: 'http://127.0.0.1:' + server.address().port + '/' + path.basename(file), server };
}
test('as the page starts, nothing on it moves: on a desktop and on a phone', { skip: !chromiumOnly }, async () => {
  const served = await serveInTwoParts(pagePath), open = await launch(engine, { refuse: false });
  try {
    for (const viewport of [{ width: 1350, height: 940 }, phone]) {
      const tab = await open.open(served.address, viewport, recordLayoutShifts);
      await expectScreen(['', prompt], tab);
      // The field placed after the prompt, and the frames after it drawn.
      await tab.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 100)))));
      assert.deepEqual(await tab.evaluate(() => window.layoutShifts), [], JSON.stringify(viewport));
      assert.equal(await tab.evaluate(() => document.getElementById('line').style.opacity), '1');
      await tab.close();
    }
    assert.deepEqual(open.errors, []);
  } finally {
    await open.close();
    served.server.close();
  }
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

// ---------------------------------------------------------------------------
// The panel as an instrument: its bits flipped by click, key and touch, the
// steps to the neighbours, a pattern typed as digits, the number line of a
// typed number, and the examples; each types a line into the program.

// The report of the bits, worked out here: the value to six places, ties
// to even as printf rounds, its integer and its field.
function reportOfBits(bits) {
  const s = bits >>> 31, e = bits >>> 23 & 0xFF, f = bits & 0x7FFFFF;
  let number;
  if (e === 255) {
    number = (f ? 'nan' : (s ? '-' : '') + 'inf').padStart(8);
  } else {
    // |value| = f * 2^-149 or (2^23 + f) * 2^(e - 150), as n / 2^149.
    const n = e ? BigInt(f + 0x800000) << BigInt(e - 1) : BigInt(f);
    const scaled = n * ten(6), d = two(149);
    let q = scaled / d;
    const rest = (scaled % d) * 2n;
    if (rest > d || (rest === d && q % 2n === 1n))
      q++;
    const digits = q.toString().padStart(7, '0');
    number = (s ? '-' : '') + digits.slice(0, -6) + '.' + digits.slice(-6);
  }
  const hex = bits.toString(16).toUpperCase().padStart(8, '0');
  return report(number, String(bits | 0), hex.replace(/^0+(?=.)/, (zeros) => '.'.repeat(zeros.length)));
}

// Types the line, the keyboard taken back to the field by a click on the
// terminal, and waits for its report.
async function typeAndWait(text, bits, tab) {
  const [x, y] = await centreOf('#terminal', tab);
  await tab.mouse.click(x, y);
  await tab.keyboard.type(text);
  await tab.keyboard.press('Enter');
  await expectReportOf(bits, tab);
}

// Whether TEXT was shown as typed after a prompt, as the program read it.
// WebKit's page may write its first prompt before the recording of the
// terminal's output starts (recordTerminalOutput): there the recording
// may begin with the text.
function echoed(tab, text) {
  return tab.evaluate((text) => {
    const output = window.terminalOutput.join('');
    return output.includes(': ' + text + '\r\n') || output.startsWith(text + '\r\n');
  }, text);
}

// The report of the bits, then the prompt, as the terminal wraps them.
async function expectReportOf(bits, tab, after = []) {
  await expectScreen((columns) => wrapped(reportOfBits(bits).concat([prompt], after), columns), tab);
}

// What the panel shows of its controls: the strip's digits and switches'
// states, and its shortest text; the steps that can be taken; its note.
function instrumentShown(tab) {
  return tab.evaluate(() => {
    const switches = Array.from(document.querySelectorAll('#bit-strip [role=switch]'));
    const shortest = Array.from(document.querySelectorAll('#panel dl > div'))
      .find((item) => item.querySelector('dt').textContent === 'The text of fewest significant digits that is stored as these bits');
    return {
      digits: switches.map((button) => button.textContent).join(''),
      checked: switches.map((button) => button.getAttribute('aria-checked') === 'true' ? '1' : '0').join(''),
      names: [switches[0].getAttribute('aria-label'), switches[1].getAttribute('aria-label'),
        switches[31].getAttribute('aria-label')],
      shortest: shortest ? shortest.querySelector('dd').textContent : null,
      steps: Array.from(document.querySelectorAll('#panel .steps button'), (button) =>
        button.textContent + (button.disabled ? ' (disabled)' : '')),
      note: document.getElementById('panel-note').hidden ? '' : document.getElementById('panel-note').textContent,
    };
  });
}

// The centre of an element, in the viewport, scrolled into view: the
// first that the selector finds, or that has the text.
function centreOf(selector, tab, text = null) {
  return tab.evaluate((selector, text) => {
    const element = Array.from(document.querySelectorAll(selector))
      .find((found) => text === null || found.textContent === text);
    element.scrollIntoView({ block: 'center' });
    const box = element.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  }, selector, text);
}
const bitSelector = (bit) => '#bit-strip [aria-label^="Bit ' + bit + ', "]';

// Each flip from a typed number: the bit, the text the panel types and the
// bits that the program stores. The texts are the shortest stored as the
// bits, worked out as in tests/shortest-cases.txt: 1.5 * 2^-126 =
// 1.76324152...e-38 (its neighbours 2^-149 away), 2^-127 = 5.87747175...e-39.
const flips = [
  ['the sign', '0.1', 0x3DCCCCCD, 31, '-0.1', 0xBDCCCCCD],
  ['an exponent bit: 1 halved', '1', 0x3F800000, 23, '0.5', 0x3F000000],
  ['a fraction bit: 0.1 less its last bit', '0.1', 0x3DCCCCCD, 0, '0.099999994', 0x3DCCCCCC],
  ['into a subnormal', '1.7632415e-38', 0x00C00000, 23, '5.877472e-39', 0x00400000],
  ['into infinity: 2^127 doubled', '1.7014118e38', 0x7F000000, 23, 'inf', 0x7F800000],
  ['into the NaN that nan gives', 'inf', 0x7F800000, 22, 'nan', 0x7FC00000],
];

async function expectFlipped(tab, [what, , , , text, bits]) {
  await expectReportOf(bits, tab);
  // The line was shown as typed, after the prompt.
  assert.ok(await echoed(tab, text), what);
  const binary = bits.toString(2).padStart(32, '0');
  const shown = await instrumentShown(tab);
  assert.deepEqual([shown.digits, shown.checked, shown.note], [binary, binary, ''], what);
  assert.deepEqual((await panelShown(tab))[0], fieldsOf(bits), what);
  assert.equal(shown.shortest, (bits & 0x7F800000) === 0x7F800000 ? null : text.split('-').join(minus), what);
}

test('a click on a bit of the strip types the shortest text of the flipped pattern', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  for (const flip of flips) {
    const [what, typed, start, bit] = flip;
    await typeAndWait(typed, start, tab);
    const [x, y] = await centreOf(bitSelector(bit), tab);
    await tab.mouse.click(x, y);
    await expectFlipped(tab, flip);
    assert.deepEqual((await instrumentShown(tab)).names, ['Bit 31, sign', 'Bit 30, exponent', 'Bit 0, fraction'], what);
  }
  // Into a NaN that no text gives, 7F800001: the panel says so, and nothing
  // is typed; the field keeps what the person was typing.
  await typeAndWait('inf', 0x7F800000, tab);
  await tab.keyboard.type('12');
  const written = await tab.evaluate(() => window.terminalOutput.length);
  const [x, y] = await centreOf(bitSelector(0), tab);
  await tab.mouse.click(x, y);
  await pause(300);
  assert.match((await instrumentShown(tab)).note, /^7F800001 is a NaN that cannot be typed: the page's C library reads nan as 7FC00000/);
  assert.equal(await tab.evaluate(() => window.terminalOutput.length), written);
  assert.deepEqual((await panelShown(tab))[0], fieldsOf(0x7F800000));
  // A flip with text in the field types its own line and leaves the text
  // there, at the next prompt.
  const [x22, y22] = await centreOf(bitSelector(22), tab);
  await tab.mouse.click(x22, y22);
  await expectScreen(reportOfBits(0x7FC00000).concat([prompt + ' 12']), tab);
  assert.equal(await tab.evaluate(() => document.getElementById('line').value), '12');
  await tab.close();
});

test('with the keyboard, Tab reaches the strip, the arrows move along it, Space and Enter flip', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  let key = 'Enter';
  for (const flip of flips) {
    const [what, typed, start, bit] = flip;
    await typeAndWait(typed, start, tab);
    await tab.evaluate(() => document.querySelector('#panel summary').focus());
    await tab.keyboard.press('Tab');
    await tab.keyboard.press('Home');
    assert.equal(await tab.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Bit 31, sign', what);
    for (let at = 31; at > bit; at--)
      await tab.keyboard.press('ArrowRight');
    assert.equal(await tab.evaluate(() => document.activeElement.getAttribute('aria-label')),
      'Bit ' + bit + ', ' + (bit === 31 ? 'sign' : bit >= 23 ? 'exponent' : 'fraction'), what);
    key = key === 'Enter' ? ' ' : 'Enter';
    await tab.keyboard.press(key === ' ' ? ' ' : 'Enter');
    await expectFlipped(tab, flip);
    // The focus stays on the bit, for the next flip.
    assert.equal(await tab.evaluate(() => document.activeElement.getAttribute('aria-label')),
      'Bit ' + bit + ', ' + (bit === 31 ? 'sign' : bit >= 23 ? 'exponent' : 'fraction'), what);
  }
  // A number typed there goes to the line.
  await tab.keyboard.type('7');
  await tab.keyboard.press('Enter');
  await expectReportOf(0x40E00000, tab);
  await tab.close();
});

test('on a touch screen a tap on a bit flips it, each bit a target of 24 by 24 px at 320 px', { skip: !chromiumOnly }, async () => {
  const [tab, cdp] = await openPhone();
  await tab.setViewport({ ...phone, width: 320, height: 700 });
  await fold(tab); // folded at first on a phone
  await expectScreen((columns) => wrapped(['', prompt], columns), tab);
  for (const flip of flips) {
    const [, typed, start, bit] = flip;
    await typeAndWait(typed, start, tab);
    const [x, y] = await centreOf(bitSelector(bit), tab);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await expectFlipped(tab, flip);
  }
  const boxes = await tab.evaluate(() => Array.from(document.querySelectorAll('#bit-strip [role=switch]'), (button) => {
    const box = button.getBoundingClientRect();
    return [box.width, box.height, box.left >= 0 && box.right <= innerWidth];
  }));
  assert.ok(boxes.every(([width, height, inside]) => width >= 24 && height >= 24 && inside), JSON.stringify(boxes));
  assert.ok(await tab.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
  await screenshot(tab, 'float-inspector-instrument-320');
  await tab.close();
});

// A window made narrow at the prompt: the prompt wraps as the terminal
// wraps it, and what is typed follows it (WebKit's window goes no narrower
// than 450 px, where the prompt still fits its row).
test('a window made narrow at the prompt: the prompt wrapped, the line typed after it', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await tab.keyboard.type('1000');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('1000').concat([prompt]), tab);
  await tab.setViewport({ width: engine === 'webkit' ? 450 : 320, height: 600 });
  await tab.keyboard.type('12.75');
  await expectScreen((columns) => wrapped(reportOf('1000').concat([prompt + ' 12.75']), columns), tab);
  await tab.keyboard.press('Enter');
  await expectScreen((columns) => wrapped(reportOf('12.75').concat([prompt]), columns), tab);
  await tab.close();
});

// The neighbours, worked out from the bits: nextUp of either zero is
// 2^-149, nextDown -2^-149; 007FFFFF and 00800000 are the largest
// subnormal and the smallest normal; the largest finite's exponent field,
// 254, cannot go up without giving a NaN; infinity's only step down is to
// 7F7FFFFF, and its exponent one down is 2^127. An exponent step says it
// halves or doubles only where the exponent field goes from one of 1 to
// 254 to another: down from 2 to 254, up from 1 to 253.
test('the steps to the neighbours, by click and by their keys', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const down = 'Exponent \u2212 1', up = 'Exponent + 1';
  const all = ['Next down', 'Next up', down, up];
  const field = (bits) => bits >>> 23 & 0xFF;
  const named = (name, bits) => name + (name === down && field(bits) >= 2 && field(bits) <= 254 ? ' (\u00f72)'
    : name === up && field(bits) >= 1 && field(bits) <= 253 ? ' (\u00d72)' : '');
  // Zero's exponent field and the subnormals' cannot go below 0.
  const steps = [
    ['0', 0x00000000, 'Next up', [down], '1e-45', 0x00000001],
    ['0', 0x00000000, 'Next down', [down], '-1e-45', 0x80000001],
    ['0', 0x00000000, up, [down], '1.1754944e-38', 0x00800000],
    ['1.1754944e-38', 0x00800000, down, [], '0', 0x00000000],
    ['-0', 0x80000000, 'Next up', [down], '1e-45', 0x00000001],
    ['-0', 0x80000000, 'Next down', [down], '-1e-45', 0x80000001],
    ['1.1754942e-38', 0x007FFFFF, 'Next up', [down], '1.1754944e-38', 0x00800000],
    ['1.1754944e-38', 0x00800000, 'Next down', [], '1.1754942e-38', 0x007FFFFF],
    ['1', 0x3F800000, up, [], '2', 0x40000000],
    ['1', 0x3F800000, down, [], '0.5', 0x3F000000],
    ['3.4028235e38', 0x7F7FFFFF, 'Next up', [up], 'inf', 0x7F800000],
    ['inf', 0x7F800000, 'Next down', ['Next up', up], '3.4028235e38', 0x7F7FFFFF],
    ['inf', 0x7F800000, down, ['Next up', up], '1.7014118e38', 0x7F000000],
    ['-inf', 0xFF800000, 'Next up', ['Next down', up], '-3.4028235e38', 0xFF7FFFFF],
  ];
  const keys = { 'Next up': ['ArrowUp'], 'Next down': ['ArrowDown'], [up]: ['Shift', 'ArrowUp'], [down]: ['Shift', 'ArrowDown'] };
  let byKey = false;
  for (const [typed, start, step, disabled, text, bits] of steps) {
    await typeAndWait(typed, start, tab);
    const expected = all.map((name) => named(name, start) + (disabled.includes(name) ? ' (disabled)' : ''));
    assert.deepEqual((await instrumentShown(tab)).steps, expected, typed + ' ' + step);
    if (byKey) {
      await tab.keyboard.down('Alt');
      for (const key of keys[step].slice(0, -1))
        await tab.keyboard.down(key);
      await tab.keyboard.press(keys[step].at(-1));
      for (const key of keys[step].slice(0, -1).reverse())
        await tab.keyboard.up(key);
      await tab.keyboard.up('Alt');
    } else {
      const [x, y] = await centreOf('#panel .steps button:nth-child(' + (all.indexOf(step) + 1) + ')', tab);
      await tab.mouse.click(x, y);
    }
    byKey = !byKey;
    await expectReportOf(bits, tab);
    assert.ok(await echoed(tab, text), typed + ' ' + step);
  }
  await tab.close();
});

test('the pattern field types the text of eight hexadecimal or 32 binary digits, and nothing else', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const typeInto = async (text) => {
    const [x, y] = await centreOf('#pattern', tab);
    await tab.mouse.click(x, y);
    await tab.evaluate(() => { document.getElementById('pattern').value = ''; });
    await tab.keyboard.type(text);
    await tab.keyboard.press('Enter');
  };
  const message = () => tab.evaluate(() => document.getElementById('pattern-message').textContent);
  for (const [text, typed, bits] of [['3DCCCCCD', '0.1', 0x3DCCCCCD], ['0x3f800000', '1', 0x3F800000],
    ['0X4B800000', '16777216', 0x4B800000], ['11000000001000000000000000000000', '-2.5', 0xC0200000],
    ['0 10000000 00000000000000000000000', '2', 0x40000000], ['7FC00000', 'nan', 0x7FC00000]]) {
    await typeInto(text);
    await expectReportOf(bits, tab);
    assert.ok(await echoed(tab, typed), text);
    assert.equal(await message(), '', text);
  }
  const wrong = 'Not a pattern: give 8 hexadecimal digits, 0-9 and A-F, with or without 0x, or 32 binary digits, 0 and 1.';
  for (const text of ['3DCCCCC', '3DCCCCCD0', '0x3G800000', '0.1', '1111', 'x3F800000', '']) {
    const written = await tab.evaluate(() => window.terminalOutput.length);
    await typeInto(text);
    await pause(200);
    assert.equal(await message(), wrong, text);
    assert.equal(await tab.evaluate(() => document.getElementById('pattern').getAttribute('aria-invalid')), 'true', text);
    assert.equal(await tab.evaluate(() => window.terminalOutput.length), written, text);
  }
  // A NaN other than 7FC00000 is a pattern, which no text gives: said
  // beside the field, nothing typed.
  for (const [text, bits] of [['FFC00000', 'FFC00000'], ['FFFFFFFF', 'FFFFFFFF'], ['0x7fc00001', '7FC00001']]) {
    const written = await tab.evaluate(() => window.terminalOutput.length);
    await typeInto(text);
    await pause(200);
    assert.match(await message(), new RegExp('^' + bits + ' is a NaN that cannot be typed'), text);
    assert.equal(await tab.evaluate(() => document.getElementById('pattern').getAttribute('aria-invalid')), 'true', text);
    assert.equal((await instrumentShown(tab)).note, '', text);
    assert.equal(await tab.evaluate(() => window.terminalOutput.length), written, text);
  }
  await typeInto('40400000');
  await expectReportOf(0x40400000, tab);
  assert.equal(await message(), '');
  assert.equal(await tab.evaluate(() => document.getElementById('pattern').getAttribute('aria-invalid')), 'false');
  await tab.close();
});

// The number line of each typed number, worked out here: 0.7 * 2^24 =
// 11744051.2, so 0.7 lies 0.2 of the gap 2^-24 above 11744051 * 2^-24
// (3F333333) toward 11744052 * 2^-24; 0.1 * 2^27 = 13421772.8;
// 123456789 lies 5/8 of the gap 8 above 123456784 = 15432098 * 8;
// 16777217 is halfway between 2^24 and 2^24 + 2; 3.4028236e38 lies
// (3.4028236e38 - (2^24 - 1) * 2^104) / 2^104 = 0.6588 of the way from the
// largest finite to 2^128; 7e-46 * 2^149 = 0.49954; 0.5 is exact. Only a
// tie is 50%, and only the ends 0% and 100%: 1 + 2^-24 plus or minus
// 10^-34 lies 10^-34 / 2^-23 = 8.4e-28 of the gap from halfway; the
// overflow threshold (2^24 - 1/2) * 2^104 less 1 lies 1 / 2^104 short of
// halfway from the largest finite to 2^128; 1e-50 * 2^149 = 7.14e-6 (0.001%),
// 1e-300 * 2^149 = 7.1e-256; 0.5 + 10^-31 lies 10^-31 / 2^-24 = 1.7e-24
// of the way from 0.5 to 0.5 + 2^-24. The ends are named by their exact
// values, every minus U+2212, the typed number's too.
test('the number line: below, above, halfway, exact, overflow, underflow', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const nearer = (value) => 'it is nearer to ' + value + ', which is stored.';
  const halfway = (value) => 'it is exactly halfway, so the one whose last bit is 0 is stored: ' + value + '.';
  const overflow = 'it is beyond the largest finite value by half a gap or more, so infinity is stored.';
  const largest = ((two(24) - 1n) * two(104)).toString(), least = exactDecimal(1n, two(149));
  const tie = exactDecimal(1n, two(150)), one = exactDecimal(two(23) + 1n, two(23));
  const threshold = ((two(25) - 1n) * two(103)).toString();
  // typed, bits, left, right, the stored end, where, why, at
  const cases = [
    ['0.7', 0x3F333333, exactDecimal(11744051n, two(24)), exactDecimal(11744052n, two(24)), 0, '20%', nearer, 0.2],
    ['0.1', 0x3DCCCCCD, exactDecimal(13421772n, two(27)), exactDecimal(13421773n, two(27)), 1, '80%', nearer, 0.8],
    ['123456789', 0x4CEB79A3, '123456784', '123456792', 1, '62.5%', nearer, 0.625],
    ['16777217', 0x4B800000, '16777216', '16777218', 0, '50%', halfway, 0.5],
    ['-16777217', 0xCB800000, minus + '16777218', minus + '16777216', 1, '50%', halfway, 0.5],
    ['1.0000000596046447753906250000000001', 0x3F800001, '1', one, 1, 'just over 50%', nearer, 0.5],
    ['1.0000000596046447753906249999999999', 0x3F800000, '1', one, 0, 'just under 50%', nearer, 0.5],
    [threshold.slice(0, -1) + '7', 0x7F7FFFFF, largest, '+infinity', 0, 'just under 50%', nearer, 0.5],
    ['3.4028236e38', 0x7F800000, largest, '+infinity', 1, '65.9%', () => overflow, 0.6588],
    ['1e39', 0x7F800000, largest, '+infinity', 1, null, () => overflow, 1],
    ['-1e39', 0xFF800000, minus + 'infinity', minus + largest, 0, null,
      () => 'its magnitude is beyond the largest finite value by half a gap or more, so minus infinity is stored.', 0],
    ['7e-46', 0x00000000, '0', least, 0, '49.95%', () => 'it is below half the least subnormal, so zero is stored.', 0.4995],
    ['-1e-46', 0x80000000, minus + least, minus + '0', 1, '92.9%',
      () => 'its magnitude is below half the least subnormal, so minus zero (' + minus + '0) is stored.', 0.9286],
    ['1e-50', 0x00000000, '0', least, 0, '0.001%', () => 'it is below half the least subnormal, so zero is stored.', 0],
    ['1e-300', 0x00000000, '0', least, 0, 'just over 0%', () => 'it is below half the least subnormal, so zero is stored.', 0],
    ['0.5000000000000000000000000000001', 0x3F000000, '0.5', exactDecimal(two(23) + 1n, two(24)), 0, 'just over 0%', nearer, 0],
    // 2^-150, half the least subnormal, written in full: a tie, to 0.
    [tie, 0x00000000, '0', least, 0, '50%', halfway, 0.5],
    ['0.5', 0x3F000000],
    ['-0', 0x80000000],
  ];
  for (const [typed, bits, left, right, end, where, why, at] of cases) {
    await typeAndWait(typed, bits, tab);
    const shown = await tab.evaluate(() => {
      const line = document.querySelector('#panel .number-line');
      const note = document.querySelector('#panel .number-line-note');
      if (!line)
        return [note && note.textContent, null, null, null];
      const box = line.getBoundingClientRect(), mark = line.querySelector('.typed').getBoundingClientRect();
      return [note.textContent, (mark.left + 1 - box.left) / box.width, line.getAttribute('aria-label'),
        Array.from(line.querySelectorAll('.ends .label'), (label) => label.textContent)];
    });
    const said = typed.split('-').join(minus);
    if (left === undefined) {
      assert.deepEqual(shown, [said + ' is stored exactly.', null, null, null], typed);
      continue;
    }
    const stored = end ? right : left;
    const place = where ? where + ' of the way from ' + left + ' to ' + right
      : 'beyond the ' + (at ? 'right' : 'left') + ' end of this line';
    assert.equal(shown[0], said + ' lies ' + place + ': ' + why(stored), typed);
    assert.ok(Math.abs(shown[1] - at) < 0.01, typed + ' at ' + shown[1]);
    // The picture's name is short: the sentence says the values.
    const short = said.length > 14 ? said.slice(0, 13) + '\u2026' : said;
    assert.equal(shown[2], 'A number line of where ' + short + ' lies between the two floats around it', typed);
    assert.deepEqual(shown[3], [left + (end ? '' : '\nstored'), right + (end ? '\nstored' : '')], typed);
  }
  await tab.close();
});

test('the examples, each typed with a click', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  // 1 + 2^-24 written in full, halfway between 1 and 1 + 2^-23: stored as 1.
  for (const [text, bits] of [['0.1', 0x3DCCCCCD], ['16777217', 0x4B800000], ['1e-45', 0x00000001],
    ['3.4028235e38', 0x7F7FFFFF], ['1e39', 0x7F800000], ['1.000000059604644775390625', 0x3F800000], ['-0', 0x80000000]]) {
    const [x, y] = await centreOf('#panel .examples button', tab, text);
    await tab.mouse.click(x, y);
    await expectReportOf(bits, tab);
    assert.ok(await echoed(tab, text), text);
  }
  // Once the program has ended, a control types nothing and says why.
  await withControl('d', tab);
  await expectReportOf(0x80000000, tab, [endLine]);
  const [x, y] = await centreOf(bitSelector(31), tab);
  await tab.mouse.click(x, y);
  await pause(200);
  assert.equal((await instrumentShown(tab)).note, 'The program has ended: press Enter in the terminal to start it again.');
  await expectReportOf(0x80000000, tab, [endLine]);
  await tab.close();
});

test('axe-core finds nothing to fault in the panel\'s controls, a note and a number line shown', { skip: engine === 'webkit' }, async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await typeAndWait('0.1', 0x3DCCCCCD, tab);
  await tab.evaluate(() => { document.getElementById('pattern').value = 'xyz'; document.querySelector('#panel form button').click(); });
  await typeAndWait('inf', 0x7F800000, tab);
  await tab.evaluate(() => document.querySelector('#bit-strip [aria-label^="Bit 0, "]').click());
  assert.deepEqual(await axeViolations(tab), []);
  await typeAndWait('16777217', 0x4B800000, tab);
  assert.deepEqual(await axeViolations(tab), []);
  await tab.close();
});

// After a click on any of the panel's buttons the keys go to the line (to
// the pattern's field after Type them); a button reached from the keyboard
// keeps the focus, to be pressed again, and one that its own press
// disables gives it to another step. 0.1 is 3DCCCCCD: Next up twice is
// 3DCCCCCF; the largest finite's Next up is infinity, and 00800000's
// exponent one down is 0.
test('a click on a button leaves the keys with the line; a button pressed from the keyboard keeps them', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  const active = () => tab.evaluate(() => document.activeElement.closest('#panel') &&
    document.activeElement.textContent || document.activeElement.id || document.activeElement.tagName);
  const click = async (selector, text = null) => {
    const [x, y] = await centreOf(selector, tab, text);
    await tab.mouse.click(x, y);
  };
  const typed = async (text, bits, what) => {
    await tab.keyboard.type(text);
    await tab.keyboard.press('Enter');
    await expectReportOf(bits, tab);
    assert.equal(await active(), 'line', what);
  };
  await typeAndWait('0.1', 0x3DCCCCCD, tab);
  await click('#panel .steps button', 'Next up');
  await expectReportOf(0x3DCCCCCE, tab);
  await typed('2.5', 0x40200000, 'after Next up');
  await click('#panel .examples button', '16777217');
  await expectReportOf(0x4B800000, tab);
  await typed('3', 0x40400000, 'after an example');
  await click(bitSelector(31));
  await expectReportOf(0xC0400000, tab);
  await typed('7', 0x40E00000, 'after a bit');
  await click('#pattern');
  await tab.keyboard.type('3F800000');
  await click('#panel form button');
  await expectReportOf(0x3F800000, tab);
  assert.equal(await active(), 'pattern', 'after Type them');
  // From the keyboard: Enter on Next up, twice.
  await typeAndWait('0.1', 0x3DCCCCCD, tab);
  await tab.evaluate(() => Array.from(document.querySelectorAll('#panel .steps button'))
    .find((button) => button.textContent === 'Next up').focus());
  await tab.keyboard.press('Enter');
  await expectReportOf(0x3DCCCCCE, tab);
  await tab.keyboard.press('Enter');
  await expectReportOf(0x3DCCCCCF, tab);
  assert.equal(await active(), 'Next up', 'pressed from the keyboard');
  for (const [typed, start, step, bits] of [['3.4028235e38', 0x7F7FFFFF, 'Next up', 0x7F800000],
    ['1.1754944e-38', 0x00800000, 'Exponent \u2212 1', 0x00000000]]) {
    await typeAndWait(typed, start, tab);
    await tab.evaluate((step) => Array.from(document.querySelectorAll('#panel .steps button'))
      .find((button) => button.textContent === step).focus(), step);
    await tab.keyboard.press(' ');
    await expectReportOf(bits, tab);
    assert.ok(await tab.evaluate(() => document.activeElement.matches('#panel .steps button:enabled, #line')),
      step + ' disabled: the focus went to ' + await active());
  }
  await tab.close();
});

// The page's one live region, the status: what it said, in order.
function recordStatus(tab) {
  return tab.evaluate(() => {
    window.statusSaid = [];
    const status = document.getElementById('status');
    new MutationObserver(() => window.statusSaid.push(status.textContent))
      .observe(status, { childList: true, characterData: true, subtree: true });
  });
}

test('what the panel says of an action that types nothing, the status says too', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await typeAndWait('inf', 0x7F800000, tab);
  await recordStatus(tab);
  const said = () => tab.evaluate(() => window.statusSaid);
  await tab.evaluate((selector) => document.querySelector(selector).click(), bitSelector(0));
  const nan = (await instrumentShown(tab)).note;
  assert.match(nan, /^7F800001 is a NaN that cannot be typed/);
  assert.deepEqual(await said(), [nan]);
  await tab.evaluate(() => {
    document.getElementById('pattern').value = 'xyz';
    document.querySelector('#panel form button').click();
  });
  const wrong = 'Not a pattern: give 8 hexadecimal digits, 0-9 and A-F, with or without 0x, or 32 binary digits, 0 and 1.';
  assert.deepEqual(await said(), [nan, wrong]);
  // A bit pressed while lines are read: they come as an on-screen
  // keyboard's clipboard gives them, with no paste event, and the bit is
  // pressed before the page has drawn a frame.
  await tab.evaluate((text, selector) => {
    document.getElementById('line').dispatchEvent(new InputEvent('beforeinput',
      { inputType: 'insertText', data: text, cancelable: true }));
    document.querySelector(selector).click();
  }, integers(20000).join('\n') + '\n', bitSelector(31));
  await tab.waitForFunction((last) => document.getElementById('status').textContent === last, { timeout: 60000 },
    statusOf(reportOf('20000')));
  const busy = 'The program is reading what was handed over: wait for its prompt.';
  assert.ok((await said()).includes(busy), JSON.stringify(await said()));
  await tab.close();
});

test('the accessibility tree: the number line says the long value once, each control its name and keys once', { skip: !chromiumOnly }, async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await typeAndWait('1e-46', 0x00000000, tab);
  const nodes = [];
  const walk = (node) => {
    nodes.push(node);
    (node.children || []).forEach(walk);
  };
  walk(await tab.accessibility.snapshot({ interestingOnly: false }));
  // 2^-149's 105 significant digits, in the number line's figure.
  const least = exactDecimal(1n, two(149)).replace(/^0\.0*/, '');
  const figure = nodes.find((node) => node.role === 'figure');
  const inFigure = [];
  const collect = (node) => {
    for (const text of [node.name, node.description])
      if (text && text.includes(least))
        inFigure.push(node.role);
    (node.children || []).forEach(collect);
  };
  collect(figure);
  assert.deepEqual(inFigure.filter((role) => role === 'StaticText').length, 1, JSON.stringify(inFigure));
  assert.ok(!inFigure.includes('image') && !inFigure.includes('img'), JSON.stringify(inFigure));
  // No button says its name, or its keys, twice.
  const buttons = nodes.filter((node) => node.role === 'button' || node.role === 'switch');
  const twice = buttons.filter((node) => node.description && (node.name.includes(node.description) ||
    node.keyshortcuts && node.description.replace(/[-+]/g, '').includes(node.keyshortcuts.replace(/\+|Arrow|Control/g, '')) ||
    /Ctrl|Alt/.test(node.description)));
  assert.deepEqual(twice.map((node) => node.name + ': ' + node.description), []);
  const least45 = buttons.find((node) => node.name === '1e-45');
  assert.deepEqual([least45 && least45.description], ['the least subnormal']);
  const nextUp = buttons.find((node) => node.name === 'Next up');
  assert.deepEqual([nextUp.keyshortcuts, nextUp.description || ''], ['Alt+ArrowUp', '']);
  await tab.close();
});

// axe-core's contrast rule on the pattern's message, which it must find
// and pass, not leave undecided; then every rule's violations on the page.
async function contrastOfMessage(tab) {
  await tab.evaluate(() => {
    document.getElementById('pattern').value = 'xyz';
    document.querySelector('#panel form button').click();
    document.getElementById('pattern-message').scrollIntoView({ block: 'center' });
  });
  await tab.evaluate(axeSource);
  const kinds = await tab.evaluate(() => window.axe.run('#pattern-message', { runOnly: ['color-contrast'] })
    .then((results) => ['passes', 'violations', 'incomplete'].filter((kind) => results[kind].some((rule) => rule.nodes.length))));
  return kinds.concat(await axeViolations(tab));
}

test('the pattern\'s message is readable: axe-core passes its contrast, light, dark and printed', { skip: engine === 'webkit' }, async () => {
  const tab = await openPage(pagePath, desktop);
  try {
    await expectScreen(['', prompt], tab);
    await typeAndWait('0.1', 0x3DCCCCCD, tab);
    assert.deepEqual(await contrastOfMessage(tab), ['passes'], 'light');
    if (engine === 'chromium') {
      await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      assert.deepEqual(await contrastOfMessage(tab), ['passes'], 'dark');
      await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
      await tab.emulateMediaType('print');
      await tab.waitForFunction(() => document.getElementById('panel').open);
      assert.deepEqual(await tab.evaluate(() => getComputedStyle(document.getElementById('pattern-message')).color),
        'rgb(0, 0, 0)', 'printed');
      await tab.emulateMediaType(null);
    }
  } finally {
    await tab.close();
  }
  // Firefox's dark scheme: in the test of the schemes, above.
});

// Printed, the number line of a typed number is on one sheet with every
// label (the typed number's, cut short, unique to it), and no control is.
test('printed: the number line whole on one sheet, with every label, and no control', { skip: engine === 'webkit' && 'WebKit\'s driver does not print' }, async () => {
  const tab = await openPage(pagePath, desktop);
  try {
    await expectScreen(['', prompt], tab);
    const typed = '0.12345678901234567';
    // 0.12345678901234567 * 2^27 = 16570089.9...: between 16570089 and
    // 16570090 over 2^27.
    await typeAndWait(typed, 0x3DFCD6EA, tab);
    const left = exactDecimal(16570089n, two(27)), right = exactDecimal(16570090n, two(27));
    const squeeze = (text) => text.replace(/\s+/g, '');
    // The line being typed, printed after the prompt, moves the panel down
    // a few rows at a time, until the number line has met a sheet's end.
    for (let length = 0; length <= 2400; length += 300) {
      await tab.evaluate((length) => { document.getElementById('line').value = '7'.repeat(length); }, length);
      for (const format of ['A4', 'Letter']) {
        const [text] = await printed(tab, format);
        const sheets = text.split('\f').map(squeeze);
        const withLine = sheets.filter((sheet) => sheet.includes('midpoint'));
        const what = format + ', ' + length + ' characters typed';
        assert.equal(withLine.length, 1, what);
        for (const label of ['0.12345678901\u2026', 'midpoint', left, right + 'stored', typed + 'lies'])
          assert.ok(withLine[0].includes(squeeze(label)), what + ': not on the number line\'s sheet: ' + label);
        for (const control of ['Nextup', 'Exponent+1', 'Typethem', '3DCCCCCD', 'Examples', 'Bitstotype'])
          assert.ok(!sheets.join('').includes(control), what + ': printed: ' + control);
      }
    }
  } finally {
    await tab.close();
  }
});

// Whether a reload or a closed tab would ask first: the page's answer to
// the event that the browser sends before it leaves the page.
function asksBeforeLeaving(tab) {
  return tab.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
}

test('a line typed or pasted and not saved: a reload or a closed tab asks first', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  assert.equal(await asksBeforeLeaving(tab), false, 'at first');
  // What the panel types is not the person's.
  await tab.evaluate(() => document.querySelector('#panel-tools .examples button').click());
  await expectReportOf(0x3DCCCCCD, tab);
  assert.equal(await asksBeforeLeaving(tab), false, 'an example');
  await paste('3\n', tab);
  await expectReportOf(0x40400000, tab);
  assert.equal(await asksBeforeLeaving(tab), true, 'pasted');
  await tab.close();
});

// ---------------------------------------------------------------------------
// Every engine, after all the cases above.
test('the page asked for nothing but its own file, and raised no error', async () => {
  await session.collect();
  assert.deepEqual(session.outside, []);
  assert.deepEqual(session.errors, []);
});
