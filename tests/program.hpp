// Runs the program under test as its users do: through pipes, with a file on
// its standard input, or in a pseudo-terminal.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The program's command line, and whether it is the Windows build run under
// Wine, whose output ends its lines with CR LF.
struct Program {
	std::vector<std::string> command;
	bool windows = false;
};
extern Program program_under_test;

enum class Stdin { pipe, file };

struct Outcome {
	std::string out;
	std::string err;
	int status; // exit status, or 128 + the signal that ended it
};

// Runs the program to its end with `input` on standard input.
Outcome run(const std::string &input, Stdin how = Stdin::pipe,
            const std::vector<std::string> &args = {});

// Runs the program to its end with standard input and output opened on files.
Outcome run_redirected(const char *stdin_path, const char *stdout_path);

// A program that is still running: what it writes is read as it comes.
class Session
{
      public:
	enum Kind { pipes, terminal };
	explicit Session(Kind kind);
	~Session();
	Session(const Session &) = delete;
	Session &operator=(const Session &) = delete;

	void type(const std::string &text);
	// Reads until `marker` has been written, and returns everything up to
	// and including it. Throws if the program ends or stays silent first.
	std::string read_through(const std::string &marker);
	// Closes the pipe to standard input.
	void close_input();
	// Reads until the program closes its output; returns what was unread.
	std::string read_to_end();
	int wait();

      private:
	bool fill(); // one more read; false at end of output
	bool crlf_;  // output of the Windows build through a pipe: CR LF line ends
	pid_t pid_ = -1;
	int input_ = -1;
	int output_ = -1;
	std::string unread_;
};
