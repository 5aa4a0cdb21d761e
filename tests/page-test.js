// SPDX-License-Identifier: MIT
// The page in headless Chromium, opened from its file with every request
// for anything outside it refused, used as a person uses it: keys typed, text pasted and
// selected, the terminal's screen read as it is drawn. Saves screenshots
// beside the page.
//
// usage: node page-test.js PAGE.html
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const puppeteer = require('puppeteer-core');

const pagePath = path.resolve(process.argv[2] || '');
const prompt = 'Enter your floatnumber (use . and NOT ,):';
const endLine = '[float-inspector has ended: press Enter to start it again]';
const desktop = { width: 1000, height: 600 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

let browser, page;
const refused = [];
const pageErrors = [];

// Wraps xterm.js's write before the page's scripts run, so that everything
// the terminal is given can be looked at afterwards.
function recordTerminalOutput() {
  window.terminalOutput = [];
  let terminal;
  Object.defineProperty(window, 'Terminal', {
    configurable: true,
    get: () => terminal,
    set: (value) => {
      terminal = value;
      const write = value.prototype.write;
      value.prototype.write = function (data, callback) {
        window.terminalOutput.push(typeof data === 'string' ? data : new TextDecoder().decode(data));
        return write.call(this, data, callback);
      };
    },
  });
}

async function openPage(file, viewport) {
  const tab = await browser.newPage();
  await tab.setViewport(viewport);
  await tab.setRequestInterception(true);
  tab.on('request', (request) => {
    // The page's own file, and the program's data: address inside it, are
    // no requests out.
    if (request.url() === 'file://' + file || request.url().startsWith('data:')) {
      request.continue();
    } else {
      refused.push(request.url().slice(0, 100));
      request.abort();
    }
  });
  tab.on('pageerror', (error) => pageErrors.push(error.message));
  await tab.evaluateOnNewDocument(recordTerminalOutput);
  await tab.goto('file://' + file);
  return tab;
}

before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Chromium's sandbox cannot start as root.
    args: process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  page = await openPage(pagePath, desktop);
});

after(async () => {
  if (browser)
    await browser.close();
});

// The rows of the terminal as drawn, each without its trailing blanks, with
// the text of the field that the line is typed in where it lies over them.
function screenOf(tab) {
  return tab.evaluate(() => {
    const rows = Array.from(document.querySelectorAll('.xterm-rows > div'),
      (row) => row.textContent.replace(/\u00a0/g, ' '));
    const field = document.querySelector('input');
    const written = Array.from(document.querySelectorAll('.xterm-rows > div'))
      .find((row) => row.textContent.trim());
    if (field && field.value && written) {
      const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
      const box = field.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(written);
      const width = range.getBoundingClientRect().width / written.textContent.length;
      const row = Math.round((box.top - screen.top) / (screen.height / rows.length));
      const column = Math.round((box.left - screen.left) / width);
      rows[row] = rows[row].slice(0, column).padEnd(column) + field.value;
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

async function typeLine(text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function withControl(key, tab = page) {
  await tab.keyboard.down('Control');
  await tab.keyboard.press(key);
  await tab.keyboard.up('Control');
}

test('the first prompt comes after an empty line, and the keyboard is taken', async () => {
  await expectScreen(['', prompt]);
  assert.equal(await page.title(), 'float-inspector 1.0.0');
  assert.ok(await page.evaluate(() => document.activeElement.matches('input[type=text]')));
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
  ];
  for (const [typed, number, integer, hex] of table) {
    await typeLine(typed);
    await expectScreen(report(number, integer, hex).concat([prompt]));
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
});

test('a paste of 1,000 lines is read line by line, none lost', async () => {
  const numbers = Array.from({ length: 1000 }, (_, i) => String(i + 1));
  await page.evaluate(() => { window.terminalOutput.length = 0; });
  await page.$eval('input', (area, text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, numbers.join('\n') + '\n');
  // 1000: 0x447A0000
  await expectScreen(report('1000.000000', '1148846080', '447A0000').concat([prompt]));
  const output = (await page.evaluate(() => window.terminalOutput.join(''))).replace(/\r/g, '');
  const integers = [...output.matchAll(/As integer: (-?\d+)\n/g)].map((match) => match[1]);
  const bits = new Uint32Array(new Float32Array(numbers.map(Number)).buffer);
  assert.deepEqual(integers, Array.from(bits, String));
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
  const context = browser.defaultBrowserContext();
  // The report's first row, selected with the mouse.
  const row = await page.$('.xterm-rows > div');
  const box = await row.boundingBox();
  const cell = box.width / (await page.$eval('.xterm-rows > div', (r) => r.textContent.length));
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + cell * 16 - 1, box.y + box.height / 2, { steps: 5 });
  await page.mouse.up();
  await withControl('c');
  await context.overridePermissions('file://', ['clipboard-read', 'clipboard-write']);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'Number: 1.000000');
  await typeLine('2');
  await expectScreen(report('2.000000', '1073741824', '40000000').concat([prompt]));
  await withControl('c');
  await expectScreen(report('2.000000', '1073741824', '40000000').concat([prompt + ' ^C', endLine]));
  await page.keyboard.press('Enter');
  await typeLine('3');
  await expectScreen(report('3.000000', '1077936128', '40400000').concat([prompt]));
});

test('the status tells the latest report and the prompt, once the program waits', async () => {
  const status = () => page.$eval('[role=status]', (element) => element.textContent);
  await page.waitForFunction(() => /1077936128/.test(document.querySelector('[role=status]').textContent));
  assert.equal(await status(), report('3.000000', '1077936128', '40400000').slice(0, 3).concat([prompt]).join('\n'));
});

test('the page fills the window and follows it; screenshot at desktop width', async () => {
  await page.screenshot({ path: path.join(path.dirname(pagePath), 'float-inspector-page.png') });
  const fills = () => page.$eval('.xterm-screen', (screen) => {
    const box = screen.getBoundingClientRect();
    return [window.innerWidth - box.width < 40, window.innerHeight - box.height < 40];
  });
  assert.deepEqual(await fills(), [true, true]);
  await page.setViewport({ width: 700, height: 400 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual(await fills(), [true, true]);
  await expectScreen(report('3.000000', '1077936128', '40400000').concat([prompt]));
});

test('at a phone\'s width the widest reports are not wrapped and nothing runs off', async () => {
  const tab = await openPage(pagePath, phone);
  await expectScreen(['', prompt], tab);
  for (const [typed, number, integer, hex] of [
    ['16777217', '16777216.000000', '1266679808', '4B800000'],
    ['-3.4028235e38', '-340282346638528859811704183484516925440.000000', '-8388609', 'FF7FFFFF'],
  ]) {
    await tab.keyboard.type(typed);
    await tab.keyboard.press('Enter');
    await expectScreen(report(number, integer, hex).concat([prompt]), tab);
  }
  const widths = await tab.evaluate(() => [document.documentElement.scrollWidth,
    document.querySelector('.xterm-screen').getBoundingClientRect().right]);
  assert.ok(widths[0] <= 390 && widths[1] <= 390, 'wider than the phone: ' + widths);
  await tab.screenshot({ path: path.join(path.dirname(pagePath), 'float-inspector-page-phone.png') });
  await tab.close();
});

test('a page whose program cannot load says so in plain words', async () => {
  const html = fs.readFileSync(pagePath, 'utf8');
  const wasm = 'data:application/octet-stream;base64,';
  assert.ok(html.includes(wasm + 'AGFzbQ'), 'the page holds no inlined program');
  const broken = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-page-')), 'broken.html');
  // Without the page's policy, which would refuse the changed script itself.
  fs.writeFileSync(broken, html.replace(wasm + 'AGFzbQ', wasm + 'AAAAAA')
    .replace(/<meta http-equiv="Content-Security-Policy"[^>]*>/, ''));
  const tab = await openPage(broken, desktop);
  await tab.waitForSelector('#fault:not([hidden])', { timeout: 10000 });
  assert.match(await tab.$eval('#fault', (fault) => fault.textContent), /cannot run/);
  await tab.close();
  pageErrors.length = 0; // those of the broken page
  fs.rmSync(path.dirname(broken), { recursive: true });
});

test('the page asked for nothing but its own file, and raised no error', () => {
  assert.deepEqual(refused, []);
  assert.deepEqual(pageErrors, []);
});
