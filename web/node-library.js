// SPDX-License-Identifier: MIT
// The program built for Node.js sees its standard descriptors and its
// environment as they are. Emscripten's Node layer would have descriptors 0
// to 2 always be terminals, fail to fstat them, and give the program an
// environment of its own: from these the program decides whether to clear
// the screen and when to flush its prompt.

mergeInto(LibraryManager.library, {
  // Runs as the script starts.
  $nodeTruth__deps: ['$FS', '$ENV'],
  $nodeTruth__postset: 'nodeTruth();',
  $nodeTruth: function () {
    // The environment of the process, and nothing else.
    ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_'].forEach(function (name) {
      ENV[name] = undefined;
    });
    Object.assign(ENV, process.env);
    // A terminal only where there is one: isatty(3) asks the stream. Set
    // once the streams exist, before main.
    __ATMAIN__.push(function () {
      for (var fd = 0; fd < 3; fd++)
        FS.streams[fd].tty = require('tty').isatty(fd);
    });
  },

  // What the descriptor is open on, asked of the system by descriptor.
  __syscall_fstat64__deps: ['$nodeTruth', '$SYSCALLS', '$FS', '$ERRNO_CODES'],
  __syscall_fstat64: function (fd, buf) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd === undefined)
        return SYSCALLS.doStat(FS.stat, stream.path, buf);
      return SYSCALLS.doStat(function () {
        try {
          return fs.fstatSync(stream.nfd);
        } catch (e) {
          throw e.code in ERRNO_CODES ? new FS.ErrnoError(ERRNO_CODES[e.code]) : e;
        }
      }, stream.path, buf);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError))
        throw e;
      return -e.errno;
    }
  },
});
