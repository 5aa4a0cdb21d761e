// SPDX-License-Identifier: MIT
// The page in a browser engine, as every reader meets it: on-screen
// keyboards and touch, screen readers and axe-core, printed, in the light
// and the dark scheme, and still as it starts. page-check.js opens the
// page and holds what the page tests share.
//
// usage: node page-access-test.js PAGE.html chromium|firefox|webkit
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { launch } = require('./page-browsers.js');
const {
  openBrowser, closeBrowser, colouredPixels,
  recordTerminalOutput, openPage, expectScreen, pause, report, reportOf, paste, integers, wrapped, columnsOf,
  withControl, expectClipboard, phoneWidth, exactDecimal, minus, two, panelShown, fieldsOf, fold,
  chromiumOnly, openPhone, axeViolations, printed, typeAndWait, bitSelector, contrastOfMessage,
  pagePath, engine, prompt, endLine, desktop, phone, nothingAskedFor,
} = require('./page-check.js');

// The tab that the cases share.
let page;
before(async () => {
  ({ page } = await openBrowser());
});
after(closeBrowser);

// ---------------------------------------------------------------------------
// Chromium only: trusted input in the shapes of on-screen keyboards, through
// the DevTools protocol; the accessibility tree; touch emulation.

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
  // The text boxes: the field, and the panel's for a pattern of bits and
  // for the number of a set of exercises; xterm.js's own is not shown.
  const boxes = (node) => (node.role === 'textbox' ? [node.name] : [])
    .concat(...(node.children || []).map(boxes));
  assert.deepEqual(boxes(await tree()), ['Bits to type: 8 hexadecimal digits (0x or not) or 32 binary digits',
    'Practice set', prompt]);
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
  // A tab of its own, in front: one behind the others draws no frame.
  const tab = await openPage(pagePath, desktop);
  await expectScreen(['', prompt], tab);
  await tab.keyboard.type('-2.5');
  await tab.keyboard.press('Enter');
  await expectScreen(reportOf('-2.5').concat([prompt]), tab);
  const [status, panel] = await spoken(tab);
  // -2.5 = -1.25 * 2^1, stored exactly: its exponent's field 128.
  assert.equal(status, ['Number: ' + minus + '2.500000', 'As integer: ' + minus + '1071644672',
    'As hexadecimal = C0200000'].join('\n'));
  assert.ok(!panel.includes('-') && panel.includes(minus + '2.5\n'), panel);
  await tab.close();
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
      assert.equal(colouredPixels(sheets), 0, format + ': pixels in colour');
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

const white = 'rgb(255, 255, 255)', black = 'rgb(0, 0, 0)';

const schemes = {
  light: [white, 'rgb(242, 242, 242)', 'light', white, black, black],
  dark: [black, 'rgb(17, 17, 17)', 'dark', black, white, white],
};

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

nothingAskedFor();
