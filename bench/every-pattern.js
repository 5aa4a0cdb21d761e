// SPDX-License-Identifier: MIT
// Every one of the 2^32 patterns of bits but the NaNs that cannot be typed:
// its shortest text from the page's panel (web/exact.js) handed to the
// program, whose report must give the same bits. The patterns go in
// chunks of 2^20, taken in an order that spreads them over the exponents,
// so that a run cut short has tried every part of the range.
//
// usage: node bench/every-pattern.js [--workers N] [--chunks N] COMMAND...
//   e.g. node bench/every-pattern.js node build-web/float-inspector.js
'use strict';
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');
const os = require('node:os');
const { loadShortest, bitsRead, hex } = require('../tests/shortest-check.js');

const chunkBits = 20;
const chunkCount = 2 ** (32 - chunkBits);

async function work() {
  const { shortest } = await loadShortest();
  parentPort.on('message', async (chunk) => {
    const first = chunk * 2 ** chunkBits;
    const patterns = [], lines = [];
    for (let bits = first; bits < first + 2 ** chunkBits; bits++) {
      const text = shortest(bits);
      if (text === null)
        continue;
      patterns.push(bits);
      lines.push(text);
    }
    const read = await bitsRead(workerData.command, lines);
    const wrong = [];
    for (let i = 0; i < patterns.length; i++)
      if (read[i] !== patterns[i])
        wrong.push(hex(patterns[i]) + ' ' + lines[i] + ' gave ' + (i < read.length ? hex(read[i]) : 'nothing'));
    parentPort.postMessage({ chunk, tried: patterns.length, wrong });
  });
  parentPort.postMessage(null);
}

function main() {
  const args = process.argv.slice(2);
  let workers = Math.max(1, Math.min(4, os.availableParallelism() - 1)), limit = chunkCount;
  while (args[0] && args[0].startsWith('--')) {
    const [option, value] = args.splice(0, 2);
    if (option === '--workers')
      workers = Number(value);
    else if (option === '--chunks')
      limit = Number(value);
    else
      throw new Error('unknown option ' + option);
  }
  if (!args.length)
    throw new Error('usage: node bench/every-pattern.js [--workers N] [--chunks N] COMMAND...');
  // 1237 is odd, so k × 1237 mod 4096 takes every chunk once.
  const order = Array.from({ length: limit }, (_, k) => k * 1237 % chunkCount);
  const start = Date.now();
  let next = 0, done = 0, tried = 0, wrong = 0, running = workers, shown = start;
  const figures = () => {
    const seconds = (Date.now() - start) / 1000;
    return done + ' of ' + chunkCount + ' chunks, ' + tried + ' patterns in ' + seconds.toFixed(0) +
      ' s (' + (seconds * 1e6 / tried).toFixed(2) + ' µs each, ' + workers + ' workers), ' +
      wrong + ' read back to other bits';
  };
  for (let w = 0; w < workers; w++) {
    const worker = new Worker(__filename, { workerData: { command: args } });
    worker.on('message', (result) => {
      if (result) {
        done++;
        tried += result.tried;
        wrong += result.wrong.length;
        result.wrong.slice(0, 20).forEach((line) => console.log(line));
        if (Date.now() - shown > 60000) {
          shown = Date.now();
          console.log(figures());
        }
      }
      if (next < order.length)
        return worker.postMessage(order[next++]);
      worker.terminate();
      if (--running === 0) {
        console.log(figures());
        process.exitCode = wrong ? 1 : 0;
      }
    });
    worker.on('error', (error) => {
      console.error(error);
      process.exit(2);
    });
  }
}

if (isMainThread)
  main();
else
  work();
