// SPDX-License-Identifier: MIT
// What the page's tests in a browser engine share (page-browsers.js starts
// and drives each): the page opened from its file, with every request for
// anything outside it refused, in a tab that the cases may share; the
// terminal's screen read as it is drawn; keys typed and text pasted as a
// person does; the reports worked out exactly; and, last in each file of
// cases, the check that the page asked for nothing outside it.
//
// PAGE.html and the engine are the test's arguments.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { launch, withControl: controlKey, withScratchArea } = require('./page-browsers.js');
const { nearestBits } = require('./exact-float.js');

const pagePath = path.resolve(process.argv[2] || '');
const engine = process.argv[3] || 'chromium';
const prompt = 'Enter your floatnumber (use . and NOT ,):';
const endLine = '[float-inspector has ended: press Enter to start it again]';
const desktop = { width: 1000, height: 600 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// The engine, and the tab that the cases share, once opened.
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

// Each file of cases opens the engine, and the tab that its cases share,
// before them, and closes the engine after them.
async function openBrowser() {
  session = await launch(engine);
  page = await openPage(pagePath, desktop);
  return { session, page };
}

async function closeBrowser() {
  if (session)
    await session.close();
}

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

// A phone's width, or the least that the engine's window takes.
function phoneWidth() {
  return Math.max(phone.width, session.narrowest);
}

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

const two = (k) => 2n ** BigInt(k);

const ten = (k) => 10n ** BigInt(k);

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

async function fold(tab) {
  const summary = await tab.evaluate(() => {
    const { x, y, width, height } = document.querySelector('#panel summary').getBoundingClientRect();
    return { x: x + width / 2, y: y + height / 2 };
  });
  await tab.mouse.click(summary.x, summary.y);
  await pause(300);
}

const chromiumOnly = engine === 'chromium';

const android = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
  '(KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36';

async function openPhone() {
  const tab = await openPage(pagePath, phone);
  await tab.setUserAgent(android);
  await expectScreen(['', prompt], tab);
  return [tab, await tab.createCDPSession()];
}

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

// The page's text where it prints, as pdftotext reads it, and each sheet's
// pixels as pdftoppm draws them: [text, sheets of [width, height, RGB bytes]].
async function printed(tab, format) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-print-'));
  try {
    const pdf = path.join(folder, 'page.pdf');
    fs.writeFileSync(pdf, await tab.pdf({ format, printBackground: false }));
    // Its ligatures as the letters they join.
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).replace(/\ufb00/g, 'ff')
      .replace(/\ufb01/g, 'fi').replace(/\ufb02/g, 'fl').replace(/\ufb03/g, 'ffi').replace(/\ufb04/g, 'ffl');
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

// The pixels in colour on printed SHEETS (as printed gives them): more
// than grey, where black text on white has none.
function colouredPixels(sheets) {
  let coloured = 0;
  for (const [width, height, rgb] of sheets)
    for (let i = 0; i < width * height * 3; i += 3)
      if (Math.max(rgb[i], rgb[i + 1], rgb[i + 2]) - Math.min(rgb[i], rgb[i + 1], rgb[i + 2]) > 16)
        coloured++;
  return coloured;
}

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

// Whether a reload or a closed tab would ask first: the page's answer to
// the event that the browser sends before it leaves the page.
function asksBeforeLeaving(tab) {
  return tab.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
}

// Last in each file of cases: the page asked for nothing outside it.
function nothingAskedFor() {
  test('the page asked for nothing but its own file, and raised no error', async () => {
    await session.collect();
    assert.deepEqual(session.outside, []);
    assert.deepEqual(session.errors, []);
  });
}

module.exports = {
  openBrowser, closeBrowser, nothingAskedFor, colouredPixels, expectStatus, recordTerminalOutput, openPage, screenshot,
  screenOf, expectScreen, pause, report, reportOf, paste, integers, wrapped, columnsOf, statusOf, typeLine,
  withControl, copyToClipboard, clipboardText, expectClipboard, phoneWidth, exactDecimal, minus, two, ten,
  panelShown, fieldsOf, fold, chromiumOnly, openPhone, axeViolations, printed, reportOfBits, typeAndWait,
  echoed, expectReportOf, centreOf, bitSelector, contrastOfMessage, asksBeforeLeaving, pagePath, engine,
  prompt, endLine, desktop, phone,
};
