// SPDX-License-Identifier: MIT
// The page's console. xterm.js shows the terminal; this script is its
// driver in cooked mode, between the keyboard and the program: it echoes
// what is typed, edits the line (Backspace, Ctrl-U), hands it over at Enter,
// takes Ctrl-D for the end of input and Ctrl-C for the interrupt, and starts
// the program again once it has ended.
(function () {
  'use strict';

  var fault = document.getElementById('fault');
  function showFault(what) {
    fault.textContent = 'float-inspector has stopped: it cannot run in this browser.\n\n' +
      String(what && what.message || what) + '\n\nReloading the page starts it again.';
    fault.hidden = false;
  }
  window.addEventListener('error', function (event) {
    showFault(event.error || event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    showFault(event.reason);
  });
  if (typeof WebAssembly !== 'object') {
    showFault('This browser does not run WebAssembly.');
    return;
  }

  var term = new Terminal({
    convertEol: true, // the driver's output processing: a line end starts the next line
    screenReaderMode: true,
    fontFamily: '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace',
    scrollback: 1000,
  });
  var fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(document.getElementById('terminal'));

  // The terminal fills the window. Where that is narrow, as on a phone, the
  // font shrinks until the widest report (55 columns) and the cursor fit.
  var widest = 56;
  function fitWindow() {
    for (var size = 16; ; size--) {
      term.options.fontSize = size;
      fit.fit();
      if (term.cols >= widest || size <= 6)
        break;
    }
  }
  fitWindow();
  window.addEventListener('resize', fitWindow);

  // Ctrl-C copies the selection, where there is one, as Windows Terminal
  // does, and leaves the program running; the browser pastes at Ctrl-V.
  term.attachCustomKeyEventHandler(function (event) {
    if (event.type !== 'keydown' || !event.ctrlKey || event.altKey || event.metaKey)
      return true;
    var key = event.key.toLowerCase();
    if (key === 'c' && term.hasSelection()) {
      copy(term.getSelection());
      term.clearSelection();
      event.preventDefault();
      return false;
    }
    return key !== 'v';
  });
  function copy(text) {
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).catch(function () { copyBySelection(text); });
    else
      copyBySelection(text);
  }
  function copyBySelection(text) {
    var area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    document.execCommand('copy');
    area.remove();
    term.focus();
  }

  var encoder = new TextEncoder();
  var program = null; // the run of the program, or null once it has ended

  function start() {
    var run = {
      line: '',    // the line being typed
      lines: [],   // what has been handed over and not yet read: bytes, each a line or
                   // a part of one; an empty one is the end of input
      reader: null // the read that waits: { room, give }
    };
    program = run;
    startFloatInspector({
      terminalWrite: function (bytes) {
        if (program === run)
          term.write(bytes);
      },
      terminalRead: function (room, give) {
        run.reader = { room: room, give: give };
        handOver(run);
      },
      onAbort: showFault,
    }).then(function (module) {
      // main has run to its first read, where it waits.
      module.programEnded().then(function () {
        ended(run);
      }, function (error) {
        if (error && error.name === 'ExitStatus')
          ended(run);
        else
          showFault(error);
      });
    }, showFault);
  }

  // Gives the waiting read what it can take of the next line.
  function handOver(run) {
    if (!run.reader || run.lines.length === 0 || program !== run)
      return;
    var reader = run.reader, bytes = run.lines[0];
    run.reader = null;
    if (bytes.length > reader.room) {
      run.lines[0] = bytes.subarray(reader.room);
      bytes = bytes.subarray(0, reader.room);
    } else {
      run.lines.shift();
    }
    reader.give(bytes); // the program runs on until its next read
  }

  function ended(run) {
    if (program !== run)
      return;
    program = null;
    term.write('[float-inspector has ended: press Enter to start it again]\r\n');
  }

  term.onData(function (data) {
    var run = program;
    if (!run) {
      if (/[\r\n]/.test(data))
        start();
      return;
    }
    // A key that sends an escape sequence (an arrow, a function key) has no
    // part in a line.
    if (data[0] === '\x1b')
      return;
    for (var character of data) {
      if (character === '\r' || character === '\n') {
        term.write('\r\n');
        run.lines.push(encoder.encode(run.line + '\n'));
        run.line = '';
      } else if (character === '\x7f' || character === '\b') {
        if (run.line) {
          run.line = Array.from(run.line).slice(0, -1).join('');
          term.write('\b \b');
        }
      } else if (character === '\x15') { // Ctrl-U
        term.write('\b \b'.repeat(Array.from(run.line).length));
        run.line = '';
      } else if (character === '\x04') { // Ctrl-D
        // At an empty line the end of input; else what is typed so far.
        run.lines.push(encoder.encode(run.line));
        run.line = '';
      } else if (character === '\x03') { // Ctrl-C
        term.write('^C\r\n');
        ended(run);
        return;
      } else if (character >= ' ' || character === '\t') {
        run.line += character;
        term.write(character);
      }
    }
    handOver(run);
  });

  term.focus();
  start();
})();
