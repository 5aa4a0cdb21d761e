// SPDX-License-Identifier: MIT
// The page in a browser engine: the panel of the latest report's bits, and
// its controls, the strip of bits, the steps, the pattern field, the number
// line and the examples, each typing its line at the program's prompt.
// page-check.js opens the page and holds what the page tests share.
//
// usage: node page-panel-test.js PAGE.html chromium|firefox|webkit
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const bundle = require('../web/bundle.js');
const { loadModule, hex } = require('./shortest-check.js');
const { units } = require('./exact-float.js');
const {
  openBrowser, closeBrowser, colouredPixels, clipboardText, expectStatus, openPage, screenshot, expectScreen, pause, reportOf,
  paste, integers, wrapped, statusOf, withControl, exactDecimal, minus, two, ten, panelShown, fieldsOf, fold,
  chromiumOnly, openPhone, axeViolations, printed, reportOfBits, typeAndWait, echoed, expectReportOf,
  centreOf, bitSelector, contrastOfMessage, asksBeforeLeaving, pagePath, engine, prompt, endLine, desktop,
  phone, nothingAskedFor,
} = require('./page-check.js');

// The engine, and the tab that the cases share.
let session, page;
before(async () => {
  ({ session, page } = await openBrowser());
});
after(closeBrowser);

// ---------------------------------------------------------------------------
// The panel of the latest report's bits.

const power = (k) => '2^' + (k < 0 ? minus + -k : k) + ' = ' +
  (k < 0 ? exactDecimal(1n, 2n ** BigInt(-k)) : (2n ** BigInt(k)).toString());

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
// The panel as an instrument: its bits flipped by click, key and touch, the
// steps to the neighbours, a pattern typed as digits, the number line of a
// typed number, and the examples; each types a line into the program.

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
// Step by step: the conversion worked by hand, as a class works it.

// The steps shown: the section's title, whether it is open, each step's
// title and its text.
function stepsShown(tab) {
  return tab.evaluate(() => {
    const section = document.querySelector('#panel .working');
    return section && {
      title: section.querySelector('summary').textContent,
      open: section.open,
      steps: Array.from(section.querySelectorAll('ol > li'), (item) => [item.querySelector('.step-title').textContent,
        item.textContent]),
    };
  });
}

const toStore = ['The sign', 'The whole part in binary', 'The fraction in binary', 'The point moved',
  'The exponent field', 'The rounding', 'The fields put together'];

test('Step by step: folded at first, read in order once opened, kept open, copied, and the way back from bits', async () => {
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  // -13.625 = -1101.101 = -1.101101 × 2^3: sign 1, exponent 130, fraction
  // 1011010...0: 1 10000010 10110100000000000000000 = C15A0000.
  await typeAndWait('-13.625', 0xC15A0000, tab);
  let shown = await stepsShown(tab);
  assert.deepEqual([shown.title, shown.open], ['Step by step: \u221213.625 stored by hand', false]);
  await tab.mouse.click(...await centreOf('#panel .working summary', tab));
  await tab.waitForFunction(() => document.querySelector('#panel .working').open);
  shown = await stepsShown(tab);
  assert.deepEqual(shown.steps.map(([title]) => title), toStore);
  const text = (i) => shown.steps[i][1];
  assert.match(text(1), /13 = 1101 in binary/);
  assert.match(text(2), /0\.101 in binary, exactly/);
  assert.match(text(4), /3 \+ 127 = 130 = 10000010/);
  assert.match(text(6), /1100 0001 0101 1010 0000 0000 0000 0000 = C15A0000/);
  assert.match(text(6), /These are the program's report above: As integer \u22121051066368, As hexadecimal = C15A0000\./);
  // The keys stay with the line: the next number is typed at once, and
  // its steps are shown open.
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'line');
  await tab.keyboard.type('0.1');
  await tab.keyboard.press('Enter');
  await expectReportOf(0x3DCCCCCD, tab);
  shown = await stepsShown(tab);
  assert.deepEqual([shown.title, shown.open], ['Step by step: 0.1 stored by hand', true]);
  assert.match(shown.steps[2][1], /0\.0\(0011\)/);
  await tab.mouse.click(...await centreOf('#panel .working button', tab));
  // Copied as plain text, the hyphen-minus a program reads for the minus.
  const head = 'Step by step: 0.1 stored by hand\n\n1. The sign\n   0.1 is not negative: the sign bit is 0.';
  let copied = '';
  for (let waited = 0; waited < 5000 && !copied.startsWith(head); waited += 50)
    copied = await clipboardText(tab);
  assert.ok(copied.startsWith(head), copied);
  for (const line of ['\n3. The fraction in binary\n', '     0.8 \u00d7 2   1.6   bit 1\n',
    '   The exponent plus the bias: -4 + 127 = 123 = 01111011 in binary.\n', '= 3DCCCCCD in hexadecimal'])
    assert.ok(copied.includes(line), line + '\n' + copied);
  assert.equal(await tab.evaluate(() => document.querySelector('[role=status]').textContent), 'Copied the 7 steps');
  // A bit flipped: the way back, from the bits to the value. Bit 31 of
  // 3DCCCCCD gives BDCCCCCD, -13421773 × 2^-27.
  await tab.mouse.click(...await centreOf(bitSelector(31), tab));
  await expectReportOf(0xBDCCCCCD, tab);
  shown = await stepsShown(tab);
  assert.equal(shown.title, 'Step by step: from the bits back to the value');
  assert.deepEqual(shown.steps.map(([title]) => title), ['The fields', 'The significand', 'The power of two',
    'The value']);
  assert.ok(shown.steps[3][1].endsWith('= \u2212' + exactDecimal(13421773n, two(27)) + ', exactly.'), shown.steps[3][1]);
  await tab.close();
});

test('Step by step printed on A4 and on Letter: every step, black on white, folded again after', { skip: engine === 'webkit' && 'WebKit\'s driver does not print' }, async () => {
  const tab = await openPage(pagePath, desktop);
  try {
    await expectScreen(['', prompt], tab);
    // 2^-150 less a hair: below half the least subnormal, so zero; its
    // doubling takes 150 rows, of which the page shows 12.
    await typeAndWait('1e-46', 0, tab);
    const steps = await tab.evaluate(() => Array.from(document.querySelectorAll('#panel .working li'),
      (item) => Array.from(item.querySelectorAll('p, td'), (part) => part.textContent)));
    const squeeze = (text) => text.replace(/\s+/g, '');
    for (const format of ['A4', 'Letter']) {
      const [text, sheets] = await printed(tab, format);
      assert.equal(steps.length, toStore.length);
      for (const part of steps.flat())
        assert.ok(squeeze(text).includes(squeeze(part)), format + ': not printed whole: ' + part);
      assert.ok(!text.includes('Copy steps'), format + ': the button printed');
      assert.equal(colouredPixels(sheets), 0, format + ': pixels in colour');
    }
    assert.equal(await tab.evaluate(() => document.querySelector('#panel .working').open), false);
  } finally {
    await tab.close();
  }
});

test('axe-core finds nothing to fault in Step by step, open, and Practice, in the light and the dark scheme', { skip: engine === 'webkit' }, async () => {
  const tab = await openPage(pagePath + '#practice=42', desktop);
  await expectScreen(['', prompt], tab);
  await typeAndWait('0.1', 0x3DCCCCCD, tab);
  await tab.evaluate(() => { document.querySelector('#panel .working').open = true; });
  assert.deepEqual(await axeViolations(tab), []);
  if (engine === 'chromium') {
    await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    assert.deepEqual(await axeViolations(tab), []);
  }
  await tab.close();
});

// ---------------------------------------------------------------------------
// Practice: exercises whose answers the program checks.

test('Practice: a set from the address, an answer wrong in one field, its steps, then right; bits decoded', async () => {
  const { exerciseSet } = await loadModule('practice.js');
  const tab = await openPage(pagePath + '#practice=42', desktop);
  await expectScreen(['', prompt], tab);
  const task = () => tab.evaluate(() => document.querySelector('.practice-task').textContent);
  const message = () => tab.evaluate(() => document.getElementById('practice-message').textContent);
  // The same exercises as the page's generator gives under Node.js.
  assert.equal(exerciseSet(42)[0].store, '-89.625');
  assert.equal(await task(), 'Exercise 1 of 7, exact in binary: store \u221289.625 in single precision.');
  // Nothing of the answer before it is given.
  assert.ok(!(await tab.evaluate(() => document.body.innerText)).includes('C2B34000'));
  const answer = async (fields) => {
    for (const [id, value] of fields) {
      await tab.mouse.click(...await centreOf('#' + id, tab));
      await tab.evaluate((id) => { document.getElementById(id).value = ''; }, id);
      await tab.keyboard.type(value);
    }
    await tab.mouse.click(...await centreOf('.practice button[type=submit]', tab));
  };
  // 89.625 = 1011001.101 = 1.011001101 × 2^6: sign 1, exponent field
  // 6 + 127 = 133 = 10000101, fraction 01100110100000000000000: C2B34000.
  // An exponent field one short, 10000100:
  await answer([['answer-sign', '1'], ['answer-exponent', '10000100'], ['answer-fraction', '01100110100000000000000']]);
  await expectReportOf(0xC2B34000, tab);
  await tab.waitForFunction(() => document.getElementById('practice-message').textContent);
  assert.equal(await message(), 'Not yet: the exponent is wrong. Look again at the exponent field (steps 4 and 5): ' +
    'where the point moved, and the bias of 127.');
  await expectStatus(await message(), tab);
  await tab.mouse.click(...await centreOf('.practice-after button', tab, 'Show the steps'));
  await tab.waitForFunction(() => document.querySelector('#panel .working').open);
  await answer([['answer-exponent', '10000101']]);
  await tab.waitForFunction(() => document.getElementById('practice-message').textContent.startsWith('Right'));
  assert.equal(await message(), 'Right: \u221289.625 is stored as C2B34000.');
  // Bits to decode, from a link that changes the address: a wrong value,
  // then the exact value of the bits, worked out here.
  const bits = exerciseSet(5, ['decode'])[0].decode;
  await tab.evaluate(() => { location.hash = '#practice=5&kinds=decode'; });
  await tab.waitForFunction(() => document.querySelector('.practice-task').textContent.includes('decode') ||
    document.querySelector('.practice-task').textContent.includes('stand for'));
  assert.equal(await task(), 'Exercise 1 of 7, bits to decode: what decimal value do the bits ' + hex(bits) +
    ' stand for?');
  await answer([['answer-value', '1']]);
  await tab.waitForFunction(() => document.getElementById('practice-message').textContent);
  assert.equal(await message(), 'Not yet: the program stores 1 as 3F800000, not ' + hex(bits) + '.');
  const value = (bits >>> 31 ? '-' : '') + exactDecimal(units(bits & 0x7fffffff), two(149));
  await answer([['answer-value', value]]);
  await tab.waitForFunction(() => document.getElementById('practice-message').textContent.startsWith('Right'));
  await tab.close();
});

test('Step by step and Practice at 320 px and at 200 %: every row wraps, nothing scrolls sideways', async () => {
  for (const viewport of [{ ...phone, width: 320, height: 640 }, { width: 500, height: 600, deviceScaleFactor: 2 }]) {
    const tab = await openPage(pagePath + '#practice=3', viewport);
    await expectScreen((columns) => wrapped(['', prompt], columns), tab);
    // 990 digits of a seventh, the longest decimals; 1e39, whose whole part
    // is 130 binary digits, the longest row of bits.
    for (const [typed, bits] of [['0.' + '142857'.repeat(165), 0x3E124925], ['1e39', 0x7F800000]]) {
      await typeAndWait(typed, bits, tab);
      await tab.evaluate(() => {
        document.getElementById('panel').open = true;
        document.querySelector('#panel .working').open = true;
      });
      const wide = await tab.evaluate(() => [document.documentElement.scrollWidth, innerWidth,
        ...Array.from(document.querySelectorAll('#panel .working li, .practising'), (part) =>
          part.scrollWidth - part.clientWidth)]);
      const what = viewport.width + ' px, ' + typed.slice(0, 12);
      assert.ok(wide[0] <= wide[1], what + ': the page is ' + wide[0] + ' px wide');
      assert.ok(wide.slice(2).every((over) => over <= 1), what + ': a part overflows: ' + wide.slice(2));
    }
    await tab.evaluate(() => document.querySelector('#panel .working ol').scrollIntoView());
    await screenshot(tab, 'float-inspector-steps-' + viewport.width);
    await tab.close();
  }
});

nothingAskedFor();
