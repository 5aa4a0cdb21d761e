// SPDX-License-Identifier: MIT
// What the checks of the page's modules share: a module itself, and a run
// of the program that is handed lines and gives the bits of each report.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const bundle = require('../web/bundle.js');

// A module of the page, with those it imports, as the page has them (ES
// modules in a tree whose scripts are not).
function loadModule(name) {
  const { text } = bundle(path.join(__dirname, '..', 'web', name), { format: 'esm', minify: false });
  return import('data:text/javascript;base64,' + Buffer.from(text).toString('base64'));
}

function loadShortest() {
  return loadModule('exact.js');
}

// Runs `command` (its words) with the lines in a file on its standard
// input and its standard output a file, where it writes in blocks; gives
// the bits of each report, in order.
function bitsRead(command, lines) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'shortest-'));
  const input = path.join(folder, 'in'), output = path.join(folder, 'out');
  fs.writeFileSync(input, lines.join('\n') + '\n');
  const stdio = [fs.openSync(input, 'r'), fs.openSync(output, 'w'), 'inherit'];
  return new Promise((resolve, reject) => {
    const child = spawn(command[0], command.slice(1), { stdio });
    child.on('error', reject);
    child.on('close', (status) => {
      fs.closeSync(stdio[0]);
      fs.closeSync(stdio[1]);
      const text = fs.readFileSync(output, 'latin1');
      fs.rmSync(folder, { recursive: true });
      if (status !== 0)
        return reject(new Error(command.join(' ') + ' ended with ' + status));
      const fields = text.match(/As hexadecimal = [0-9A-F.]{8}/g) || [];
      resolve(fields.map((field) => parseInt(field.slice(-8).replace(/\./g, '0'), 16) >>> 0));
    });
  });
}

function hex(bits) {
  return (bits >>> 0).toString(16).toUpperCase().padStart(8, '0');
}

// A generator of its own, seeded, the same numbers on every run: pick(n)
// gives a whole number from 0 to n - 1.
function random(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
}

module.exports = { loadModule, loadShortest, bitsRead, hex, random };
