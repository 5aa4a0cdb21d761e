// SPDX-License-Identifier: MIT
// The page in a browser engine (page-browsers.js starts and drives each),
// opened from its file with every request for anything outside it refused,
// used as a person uses it: keys typed, text pasted and selected, the
// terminal's screen read as it is drawn. Saves screenshots beside the page.
//
// usage: node page-test.js PAGE.html chromium|firefox|webkit
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { launch, withControl: controlKey, withScratchArea } = require('./page-browsers.js');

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
// fails showing the screen as it was.
async function expectScreen(rows, tab = page) {
  const matches = (screen) => rows.every((row, i) => screen[i] === row) &&
    screen.slice(rows.length).every((row) => row === '');
  let screen = [];
  for (let waited = 0; waited < 10000; waited += 20) {
    screen = await screenOf(tab);
    if (matches(screen))
      return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  assert.deepEqual(screen, rows.concat(Array(screen.length - rows.length).fill('')));
}

function report(number, integer, hex) {
  return ['Number: ' + number, 'As integer: ' + integer, 'As hexadecimal = ' + hex, ''];
}

// The report of a number, worked out here: the single-precision value
// nearest to it, and its bits.
function reportOf(typed) {
  const bits = new Uint32Array(new Float32Array([Number(typed)]).buffer)[0];
  return report(Math.fround(Number(typed)).toFixed(6), String(bits | 0),
    bits.toString(16).toUpperCase().padStart(8, '.'));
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

// The terminal's columns: its screen's width over the width of a character.
function columnsOf(tab) {
  return tab.evaluate(() => {
    const row = Array.from(document.querySelectorAll('.xterm-rows > div')).find((row) => row.textContent.trim());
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

// What the status says while the program waits after the report of NUMBER
// (as reportOf gives it): the report's lines, then the prompt.
function statusOf(rows) {
  return rows.filter((row) => row).concat([prompt]).join('\n');
}

// The scrollback and the screen, as a person reads them: Shift-Page Up
// until the top (or PAGES times), then Shift-Page Down a page at a time to the bottom, each
// page joined to the rows before it where the two overlap. Returns the
// rows; leaves the view at the bottom.
async function scrollback(tab = page, pages = Infinity) {
  const rows = () => tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
    requestAnimationFrame(() => resolve(Array.from(document.querySelectorAll('.xterm-rows > div'),
      (row) => row.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, '')).join('\n'))))));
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
  assert.equal(await page.title(), 'float-inspector 1.0.0');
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

test('the status tells the latest report and the prompt, once the program waits', async () => {
  const status = () => page.evaluate(() => document.querySelector('[role=status]').textContent);
  await page.waitForFunction(() => /1077936128/.test(document.querySelector('[role=status]').textContent));
  assert.equal(await status(), report('3.000000', '1077936128', '40400000').slice(0, 3).concat([prompt]).join('\n'));
});

test('the page fills the window and follows it; screenshot at desktop width', async () => {
  await screenshot(page, 'float-inspector-page');
  const fills = () => page.evaluate(() => {
    const box = document.querySelector('.xterm-screen').getBoundingClientRect();
    return [window.innerWidth - box.width < 40, window.innerHeight - box.height < 40];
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

test('on a desktop the touch screen\'s controls are hidden', async () => {
  assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('button'),
    (button) => [button.textContent, button.getClientRects().length])),
  [['End input', 0], ['Stop', 0]]);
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

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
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
  // The one text box, the field: xterm.js's own is not shown.
  const boxes = (node) => (node.role === 'textbox' ? 1 : 0) +
    (node.children || []).reduce((sum, child) => sum + boxes(child), 0);
  assert.equal(boxes(await tree()), 1);
  assert.ok(find(await tree(), (node) => node.role === 'main'), 'no main landmark');
  await tab.keyboard.type('0.1');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('0.1').concat([prompt]), tab);
  const status = find(await tree(), (node) => node.role === 'status');
  assert.equal(textOf(status).replace(/\s+/g, ' '), reportOf('0.1').slice(0, 3).concat([prompt]).join(' '));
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
// Every engine, after all the cases above.
test('the page asked for nothing but its own file, and raised no error', async () => {
  await session.collect();
  assert.deepEqual(session.outside, []);
  assert.deepEqual(session.errors, []);
});
