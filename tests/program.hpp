// SPDX-License-Identifier: MIT
// Runs the program under test as its users do: through pipes, with a file on
// its standard input, or in a pseudo-terminal.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The program's command line; whether it is run by another program, Wine or
// an emulator, which is then the process that the tests see; whether it
// is the Windows build, whose output ends its lines with CR LF; and whether
// it is the build for Node.js, whose C library is musl's.
struct Program {
	std::vector<std::string> command;
	bool emulated = false;
	bool windows = false;
	bool node = false;
};
extern Program program_under_test;

enum class Stdin { pipe, file };
enum class Stdout { pipe, file };

struct Outcome {
	std::string out;
	std::string err;
	int status; // exit status, or 128 + the signal that ended it
};

// Runs the program to its end with `input` on standard input.
Outcome run(const std::string &input, Stdin in = Stdin::pipe, Stdout out = Stdout::pipe,
            const std::vector<std::string> &args = {});

// Runs the program to its end with standard input and output opened on files;
// a null `stdin_path` leaves standard input closed.
Outcome run_redirected(const char *stdin_path, const char *stdout_path);

// Runs the program to its end with `input` on standard input and standard
// output an 80 x 24 pseudo-terminal; `out` is what the terminal was sent.
// `term` is the program's TERM. With `errors_too` standard error is the
// same terminal, and `out` holds both as the terminal got them.
Outcome run_on_terminal(const std::string &input, Stdin in, const char *term = "xterm-256color",
                        bool errors_too = false);

// Runs the program to its end with `input` in a file on standard input and
// at most `bytes` of memory for its data.
Outcome run_short_of_memory(const std::string &input, long bytes);

// Runs the program to its end with `input` in a file on standard input and
// standard output a pipe or a file; `writes` is how many write calls it made
// (Linux only, from /proc).
Outcome run_counting_writes(const std::string &input, Stdout out, long long &writes);

// Runs another command to its end, as `run` runs the program: one that
// starts the program in its own way.
Outcome run_instead(const std::vector<std::string> &command, const std::string &input);

// Runs a command other than the program, such as tmux; returns what it
// wrote to standard output, and throws if it fails.
std::string output_of(const std::vector<std::string> &command);

// A program that is still running: what it writes is read as it comes.
class Session
{
      public:
	enum Kind {
		pipes,            // standard input, output and error each a pipe
		terminal,         // all three the same pseudo-terminal
		terminal_to_pipe, // standard input a pseudo-terminal, output and error pipes
		pipe_to_terminal, // standard input a pipe, output and error a pseudo-terminal
	};
	// `term` is the program's TERM; a null one leaves TERM unset. With
	// `ignore_sigpipe` the program starts with SIGPIPE ignored. An
	// `output_path` (of the pipes or terminal_to_pipe kind) opens standard
	// output on that file instead of a pipe. With `nonblocking` the
	// program's standard input and output are left non-blocking, as another
	// program may leave them.
	explicit Session(Kind kind, const char *term = "xterm-256color",
	                 bool ignore_sigpipe = false, const char *output_path = nullptr,
	                 bool nonblocking = false);
	~Session();
	Session(const Session &) = delete;
	Session &operator=(const Session &) = delete;

	void type(const std::string &text);
	// Reads until `marker` has been written, and returns everything up to
	// and including it. Throws if the program ends or stays silent first.
	std::string read_through(const std::string &marker);
	// Waits for what the program writes next and returns it as written:
	// empty once its output has ended, or when it has stayed silent too long.
	std::string read_more();
	// Waits until the pseudo-terminal no longer echoes what is typed: Wine's
	// console turns its echo off once it reads the keys itself.
	void wait_for_no_echo();
	// Types `text` again and again until the program stops reading.
	void type_until_input_closes(const std::string &text);
	// Closes the pipe to standard input (of the pipes or pipe_to_terminal
	// kind), or hangs up the pseudo-terminal (of the terminal_to_pipe kind):
	// its reads then fail.
	void close_input();
	// Closes the pipe from standard output (of the pipes or terminal_to_pipe
	// kind), as a reader that goes away.
	void close_output();
	// Reads until the program closes its output; returns what was unread.
	std::string read_to_end();
	// Waits for the program to end; returns its status.
	int wait();
	// What the program wrote to standard error, once it has ended.
	std::string errors();

	// Linux only, from /proc: at the start, or after something was typed,
	// waits until the program has read it all and is blocked reading
	// standard input again.
	void wait_until_reading();
	// How many bytes the program has written so far, to any descriptor.
	long long bytes_written();
	// Linux only: waits until the pipe from standard output is full, within
	// a page, of what the program wrote and was not yet read.
	void wait_until_output_is_full();

      private:
	bool fill(); // one more read; false at end of output
	bool crlf_;  // output of the Windows build through a pipe: CR LF line ends
	pid_t pid_ = -1;
	int input_ = -1;
	int output_ = -1;
	int errors_ = -1;   // standard error's pipe, when it has one
	int terminal_ = -1; // the pseudo-terminal's master, when there is one
	std::string unread_;
	long long reads_seen_ = -1; // the program's read calls at the last wait
};
