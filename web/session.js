// SPDX-License-Identifier: MIT
// The session kept: every line the terminal has shown since the page
// opened, the program's reports and prompts with the lines echoed after
// them, as plain text without the terminal's escape sequences, up to the
// latest savedLines lines; saved as a file or copied (by its buttons and
// keys, page.js and keys.js).
import { copy } from './clipboard.js';
import { savedLines } from './limits.js';
import { withoutEscapes } from './escapes.js';

const sessionFile = 'float-inspector-session.txt';

const chunks = [];
let lines = 0, dropped = 0; // lines: the line ends in chunks
let unsaved = false; // lines typed or pasted since the session was last saved
let pending = ''; // an escape sequence cut short, completed by the next text

// TEXT as it goes to the terminal: its line ends \r\n or \n.
export function record(text) {
  text = (pending + text).replace(/\r/g, '');
  const cut = /\x1b(\[[0-9;?]*)?$/.exec(text);
  pending = cut ? cut[0] : '';
  if (cut)
    text = text.slice(0, cut.index);
  text = withoutEscapes(text);
  if (!text)
    return;
  let ends = 0;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
    ends++;
  chunks.push({ text: text, ends: ends });
  lines += ends;
  // Whole chunks go once the rest still hold the limit; the first one kept
  // is cut when the text is asked for.
  while (chunks.length > 1 && lines - chunks[0].ends >= savedLines) {
    lines -= chunks[0].ends;
    dropped += chunks.shift().ends;
  }
}

// The session as a text file's lines, each ended by a line end; where
// lines were dropped, a first line says how many.
function sessionText() {
  let text = chunks.map(function (chunk) { return chunk.text; }).join('');
  let ends = lines;
  if (text && !text.endsWith('\n')) {
    text += '\n';
    ends++;
  }
  let gone = dropped;
  const over = ends - savedLines;
  if (over > 0) {
    let at = -1;
    for (let i = 0; i < over; i++)
      at = text.indexOf('\n', at + 1);
    text = text.slice(at + 1);
    gone += over;
  }
  if (gone)
    text = '[' + gone.toLocaleString('en') + ' earlier lines are not kept: the page keeps the latest ' +
      savedLines.toLocaleString('en') + ']\n' + text;
  return text;
}

function lineCount(text) {
  let count = 0;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
    count++;
  return count.toLocaleString('en') + (count === 1 ? ' line' : ' lines');
}

// Lines that the person typed or pasted are in the session: until it is
// saved, a reload or a closed tab asks first, as an editor does.
export function typedByPerson() {
  unsaved = true;
}
export function setUpSession() {
  window.addEventListener('beforeunload', function (event) {
    if (!unsaved)
      return;
    event.preventDefault();
    event.returnValue = ''; // as older browsers ask for it
  });
}

// A download of the text from a Blob's address, which the page's policy
// lets it make: nothing is fetched.
export function saveSession() {
  const text = sessionText();
  unsaved = false;
  const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = sessionFile;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Some browsers read it a moment after the click.
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  say('Saved ' + lineCount(text) + ' as ' + sessionFile);
}

export function copySession() {
  const text = sessionText();
  copy(text);
  say('Copied ' + lineCount(text));
}

function say(text) {
  document.getElementById('session-note').textContent = text;
}
