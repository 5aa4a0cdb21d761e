// SPDX-License-Identifier: MIT
// The program's standard streams in the page: the terminal that the page
// shows. A read waits, with the program suspended, until the page's line
// discipline hands over a line; what the program writes goes to the
// terminal. The page passes both ends as terminalRead and terminalWrite.

mergeInto(LibraryManager.library, {
  // Set as the script starts, before the C library reads the environment:
  // the terminal is an xterm. Once main has returned after a read, nobody
  // gets its status; the page waits for it through programEnded, a promise
  // of main's status, or of exit's ExitStatus as its error.
  $pageTerminal__deps: ['$ENV', '$Asyncify'],
  $pageTerminal__postset: 'pageTerminal();',
  $pageTerminal: function () {
    ENV['TERM'] = 'xterm-256color';
    // The program's WebAssembly is in the page. Emscripten 3.1.6 would
    // fetch it from its data: address, which the page's policy refuses, so
    // it is decoded here. Later versions decode it themselves, and have not
    // named it yet when this runs.
    if (typeof wasmBinaryFile === 'string' && !wasmBinary) {
      var base64 = atob(wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1));
      wasmBinary = new Uint8Array(base64.length);
      for (var i = 0; i < base64.length; i++)
        wasmBinary[i] = base64.charCodeAt(i);
    }
    Module['programEnded'] = function () {
      return Asyncify.whenDone();
    };
  },

  // Each buffer of iov is 8 bytes: its address and its length.
  fd_read__deps: ['$Asyncify', '$pageTerminal'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0)
      return {{{ cDefine('EBADF') }}};
    return Asyncify.handleSleep(function (wakeUp) {
      var room = 0;
      for (var i = 0; i < iovcnt; i++)
        room += HEAPU32[(iov + 8 * i + 4) >> 2];
      // bytes: a line, or a part of one, at most room bytes; empty at the
      // end of input.
      Module['terminalRead'](room, function (bytes) {
        var done = 0;
        for (var i = 0; i < iovcnt && done < bytes.length; i++) {
          var at = HEAPU32[(iov + 8 * i) >> 2], length = HEAPU32[(iov + 8 * i + 4) >> 2];
          var part = bytes.subarray(done, done + length);
          HEAPU8.set(part, at);
          done += part.length;
        }
        HEAPU32[pnum >> 2] = done;
        wakeUp(0);
      });
    });
  },

  // Copied out of the program's memory: the terminal takes the bytes later.
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2)
      return {{{ cDefine('EBADF') }}};
    var done = 0;
    for (var i = 0; i < iovcnt; i++) {
      var at = HEAPU32[(iov + 8 * i) >> 2], length = HEAPU32[(iov + 8 * i + 4) >> 2];
      if (length > 0)
        Module['terminalWrite'](HEAPU8.slice(at, at + length));
      done += length;
    }
    HEAPU32[pnum >> 2] = done;
    return 0;
  },
});
