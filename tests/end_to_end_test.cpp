// SPDX-License-Identifier: MIT
// End-to-end tests of float-inspector: the built program, run through pipes,
// files and a pseudo-terminal, its standard output compared exactly, and the
// screen it leaves in a terminal emulator. Here: pipes, errors and when the
// output is flushed, and the suite's main; the case tables are in
// cases_test.cpp, the rounding in rounding_test.cpp, the terminal and its
// screen in terminal_test.cpp, what they share in suite.hpp.

#include "suite.hpp"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace suite
{
namespace
{

TEST(Pipes, DrivingProgramSeesEachPromptBeforeItTypes)
{
	Session s(Session::pipes);
	EXPECT_EQ(s.read_through(prompt), prompt);
	s.type("\n1\n"); // no prompt for the empty line
	EXPECT_EQ(s.read_through(prompt), text_of(one) + prompt);
	s.type("2 -2.5\n"); // two cycles; the second must not wait for more
	EXPECT_EQ(s.read_through(prompt), text_of({"2.000000", "1073741824", "40000000"}) + prompt);
	EXPECT_EQ(s.read_through(prompt),
	          text_of({"-2.500000", "-1071644672", "C0200000"}) + prompt);
	s.type("abc 4\n");
	EXPECT_EQ(s.read_through(prompt), text_of(zero) + prompt);
	s.type("n\n"); // its line ends here, and the next is not waited for
	EXPECT_EQ(s.read_through(prompt), text_of(zero) + prompt);
	s.type("\n5\n"); // the 4 is gone, and the empty line gave no prompt
	EXPECT_EQ(s.read_through(prompt), text_of({"5.000000", "1084227584", "40A00000"}) + prompt);
	s.close_input();
	EXPECT_EQ(s.read_to_end(), "\n");
	EXPECT_EQ(s.wait(), 0);
}

// One line on standard error that names the stream and the cause, and
// status 1. On Windows the cause is in the system's own words.
void expect_failure(const Outcome &r, const std::string &stream, const std::string &cause)
{
	const std::string start = "float-inspector: " + stream + ": ";
	EXPECT_EQ(r.status, 1);
	if (!program_under_test.windows) {
		EXPECT_EQ(r.err, start + cause + "\n");
		return;
	}
	ASSERT_GT(r.err.size(), start.size() + 1) << r.err;
	EXPECT_EQ(r.err.compare(0, start.size(), start), 0) << r.err;
	EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
	EXPECT_EQ(r.err.back(), '\n') << r.err;
	for (const char *no_cause : {"Success", "No error", "completed successfully"})
		EXPECT_EQ(r.err.find(no_cause), std::string::npos) << r.err;
}

std::string lower_case(std::string text)
{
	for (char &c : text)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

// A reader that goes away while input does not end, with SIGPIPE ignored (and
// on Windows, which has no SIGPIPE).
TEST(Errors, ReaderGoneEndsAtOnceWithOneLineAndStatusOne)
{
	Session s(Session::pipes, "xterm-256color", true);
	s.read_through(prompt);
	s.close_output();
	s.type_until_input_closes("1\n");
	Outcome r{"", s.errors(), s.wait()};
	expect_failure(r, "standard output", "Broken pipe");
	// Windows says "The pipe is being closed.", Wine "Pipe not connected."
	EXPECT_NE(lower_case(r.err).find("pipe"), std::string::npos) << r.err;
}

TEST(Errors, ReaderGoneEndsBySigpipeQuietlyWhereItIsAtItsDefault)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "Windows has no SIGPIPE";
	// Node.js ignores SIGPIPE for the program; the test above covers it.
	if (program_under_test.node)
		GTEST_SKIP() << "Node.js ignores SIGPIPE";
	Session s(Session::pipes, "xterm-256color", false);
	s.read_through(prompt);
	s.close_output();
	s.type_until_input_closes("1\n");
	EXPECT_EQ(s.wait(), 128 + SIGPIPE);
	EXPECT_EQ(s.errors(), "");
}

TEST(Errors, ReadErrorIsOneLineOnStandardErrorAndStatusOne)
{
	expect_failure(run_redirected("/", "/dev/null"), "standard input", "Is a directory");
}

// Started by another Windows program with no standard input handle at all,
// the program names the failure of its read, not the code that its test of
// the handle for a console left behind ("The handle is invalid").
TEST(Errors, NoInputHandleIsNamedByTheRead)
{
#ifndef START_WITHOUT_INPUT // built where the Windows builds are tested
	GTEST_SKIP() << "no Windows build is tested";
#else
	if (!program_under_test.windows)
		GTEST_SKIP() << "a Windows program's start with no handle at all";
	Outcome r = run_instead({"wine", START_WITHOUT_INPUT, program_under_test.command[1]}, "");
	EXPECT_EQ(r.out, prompt);
	EXPECT_EQ(r.err, "float-inspector: standard input: Bad file descriptor\n");
	EXPECT_EQ(r.status, 1);
#endif
}

TEST(Errors, ClosedInputIsOneLineOnStandardErrorAndStatusOne)
{
	if (program_under_test.node)
		GTEST_SKIP() << "Node.js opens /dev/null on a closed standard input";
	expect_failure(run_redirected(nullptr, "/dev/null"), "standard input",
	               "Bad file descriptor");
}

// Text in UTF-16, as Windows PowerShell 5.1's ">" writes it, gets no report:
// one line says what it is and how to save it instead, and the status is 1.
TEST(Errors, Utf16InputIsRefusedWithItsCause)
{
	const std::string message =
	    "float-inspector: standard input: the input is UTF-16; save it as UTF-8 or ANSI "
	    "instead (in Notepad: Save As, Encoding UTF-8; in PowerShell: Out-File -Encoding "
	    "ascii)\n";
	// "1.5", a CR LF and "2", each character in two bytes, after the mark.
	const std::pair<const char *, std::string> texts[] = {
	    {"little-endian", std::string("\xFF\xFE"
	                                  "1\0.\0"
	                                  "5\0\r\0\n\0"
	                                  "2\0",
	                                  14)},
	    {"big-endian", std::string("\xFE\xFF\0"
	                               "1\0.\0"
	                               "5\0\r\0\n\0"
	                               "2",
	                               14)},
	    {"the little-endian mark alone", "\xFF\xFE"},
	    {"the big-endian mark alone", "\xFE\xFF"},
	};
	for (const auto &text : texts)
		for (Stdin in : {Stdin::pipe, Stdin::file}) {
			SCOPED_TRACE(std::string(text.first) + (in == Stdin::pipe
			                                            ? ", standard input a pipe"
			                                            : ", standard input a file"));
			Outcome r = run(text.second, in);
			EXPECT_EQ(r.out, prompt);
			EXPECT_EQ(r.err, message);
			EXPECT_EQ(r.status, 1);
		}
}

// Whether the program can run under a limit of its memory.
bool can_limit_memory()
{
	// Set on the process, the limit would fall on Wine or the emulator, and
	// qemu's buffer for translated code alone is larger. Built with the suite,
	// the program maps AddressSanitizer's shadow, terabytes that no such limit
	// leaves room for.
#ifdef __SANITIZE_ADDRESS__
	return false;
#else
	return !program_under_test.emulated;
#endif
}

// A read that fails within a number is never reported as one: here the
// memory to hold a number this long runs out.
TEST(Errors, NumberTooLongForTheMemoryIsOneLineAndStatusOne)
{
	if (!can_limit_memory())
		GTEST_SKIP() << "the limit would fall on the emulator or the sanitizer";
	Outcome r = run_short_of_memory(std::string(50000000, '1') + "\n5\n", 40L << 20);
	EXPECT_EQ(r.out, prompt);
	expect_failure(r, "standard input", "Cannot allocate memory");
}

// Only a number's text is held: a word of junk longer than the memory, and
// as long a run after a number, are read through.
TEST(Errors, JunkLongerThanTheMemoryIsReadThrough)
{
	if (!can_limit_memory())
		GTEST_SKIP() << "the limit would fall on the emulator or the sanitizer";
	const std::string junk(50000000, 'x');
	Outcome r = run_short_of_memory(junk + "\n1" + junk + "\n5\n", 40L << 20);
	EXPECT_EQ(r.out, transcript({zero, one, zero, five}));
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
}

// At a terminal, Ctrl-D hands what was typed to the program without a line
// end; then the terminal hangs up while the program reads on. Wherever the
// read fails, the program ends at once with the system's cause.
TEST(Errors, ReadErrorIsNamedWhereverItStrikes)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "Wine's console reads the keys itself";
	// The program writes its line ("I/O error" in musl's words), then Node.js
	// aborts as it exits: it cannot set the hung-up terminal back as it was.
	if (program_under_test.node)
		GTEST_SKIP() << "Node.js aborts at its exit on a terminal that has hung up";
	const std::pair<const char *, std::string> typed[] = {
	    {"within a number", "12\x04"},
	    {"while the rest of a line is dropped", "abc\x04"},
	    {"while white space is skipped", " \x04"},
	    {"within a byte-order mark", "\xEF\x04"}, // at the very start
	};
	for (const auto &t : typed) {
		SCOPED_TRACE(t.first);
		Session s(Session::terminal_to_pipe);
		EXPECT_EQ(s.read_through(prompt), prompt);
		s.wait_until_reading();
		s.type(t.second);
		s.wait_until_reading();
		s.close_input();
		Outcome r{s.read_to_end(), s.errors(), s.wait()};
		EXPECT_EQ(r.out, "");
		expect_failure(r, "standard input", "Input/output error");
	}
}

// A file's contents, read afresh.
std::string contents_of(const char *path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), {});
}

// An empty file that is removed at the end of the test.
struct TemporaryFile {
	char path[40] = "/tmp/float-inspector-test-XXXXXX";
	TemporaryFile()
	{
		int fd = mkstemp(path);
		if (fd < 0)
			throw std::runtime_error("mkstemp");
		close(fd);
	}
	~TemporaryFile()
	{
		unlink(path);
	}
};

// A file of the given contents, removed at the end of the test.
struct FileOf : TemporaryFile {
	explicit FileOf(const std::string &contents)
	{
		std::ofstream(path, std::ios::binary) << contents;
	}
};

// Whether the prompt was flushed as the program waited for input, or all
// was written at the end of a file, a write that fails is told.
TEST(Errors, WriteErrorIsOneLineOnStandardErrorAndStatusOne)
{
	FileOf numbers("1\n2\n3\n");
	for (const char *input : {"/dev/null", static_cast<const char *>(numbers.path)}) {
		SCOPED_TRACE(input);
		expect_failure(run_redirected(input, "/dev/full"), "standard output",
		               "No space left on device");
	}
}

// The prompt written before a read that fails reaches a file, where nobody
// waited for it, before the program ends.
TEST(Errors, PromptBeforeAReadErrorReachesAFile)
{
	TemporaryFile file;
	expect_failure(run_redirected("/", file.path), "standard input", "Is a directory");
	// The Windows build writes text: its line ends are CR LF.
	EXPECT_EQ(contents_of(file.path), program_under_test.windows ? "\r" + prompt : prompt);
}

// A file on the input never waits, and the output is written in blocks:
// 10,000 reports, some 1.1 MB, take some twenty writes in blocks of 64 KiB,
// into a pipe as into a file, not one a prompt. The Node build takes the C
// library's blocks of 4 KiB into a pipe, a few hundred writes. The bounds
// leave room for Node.js's writes of its own.
TEST(Flush, NumbersFromAFileAreWrittenInBlocks)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "counted through Linux's /proc";
	std::string input;
	for (int i = 0; i < 10000; i++)
		input += std::to_string(i) + "\n";
	for (Stdout out : {Stdout::pipe, Stdout::file}) {
		SCOPED_TRACE(out == Stdout::pipe ? "into a pipe" : "into a file");
		long long writes;
		Outcome r = run_counting_writes(input, out, writes);
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(lines_after(r.out, "As integer: ").size(), 10000u);
		std::size_t bytes_a_write =
		    out == Stdout::pipe && program_under_test.node ? 1024 : 16384;
		EXPECT_LT(writes, static_cast<long long>(r.out.size() / bytes_a_write));
	}
}

// With standard input a pipe and standard output a file, each report
// reaches the file as soon as the program would wait for the producer's
// next line. The Node build, whose system cannot tell that a read would
// wait, writes nothing to a file while it waits on a pipe.
TEST(Flush, EachReportReachesAFileBeforeTheProgramWaitsOnAPipe)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "watched through Linux's /proc";
	TemporaryFile file;
	Session s(Session::pipes, "xterm-256color", false, file.path);
	s.wait_until_reading();
	EXPECT_EQ(contents_of(file.path), program_under_test.node ? "" : prompt);
	s.type("1\n");
	s.wait_until_reading();
	EXPECT_EQ(contents_of(file.path),
	          program_under_test.node ? "" : prompt + text_of(one) + prompt);
	s.type("2\n");
	s.wait_until_reading();
	EXPECT_EQ(contents_of(file.path),
	          program_under_test.node ? ""
	                                  : prompt + text_of(one) + prompt + text_of(two) + prompt);
	s.close_input();
	EXPECT_EQ(s.wait(), 0);
	EXPECT_EQ(s.errors(), "");
	EXPECT_EQ(contents_of(file.path), transcript({one, two}));
}

// Nobody reads /dev/null: nothing is written to it while the program waits
// for more input, and all of it at the end.
TEST(Flush, NothingReachesTheNullDeviceWhileTheProgramWaitsOnAPipe)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "watched through Linux's /proc";
	if (program_under_test.node)
		GTEST_SKIP() << "Node.js writes to descriptors of its own";
	Session s(Session::pipes, "xterm-256color", false, "/dev/null");
	s.type("1\n");
	s.wait_until_reading();
	EXPECT_EQ(s.bytes_written(), 0);
	s.close_input();
	EXPECT_EQ(s.wait(), 0);
	EXPECT_EQ(s.errors(), "");
}

// Standard input and output left non-blocking by another program, as a
// crashed Node.js process can leave a terminal, and nothing to read yet:
// the program waits for input, through a pipe and at a terminal.
TEST(Pipes, NonBlockingInputIsWaitedFor)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no descriptor is non-blocking on Windows";
	if (program_under_test.node)
		GTEST_SKIP() << "Emscripten's poll cannot wait for a descriptor";
	for (Session::Kind kind : {Session::pipes, Session::terminal}) {
		SCOPED_TRACE(kind == Session::pipes ? "a pipe" : "a terminal");
		// A terminal echoes the line and ends each line with CR LF.
		const std::string asks = "(use . and NOT ,): ";
		Session s(kind, "dumb", false, nullptr, true);
		s.read_through(asks);
		s.type("1\n");
		EXPECT_NE(s.read_through(asks).find("As integer: 1065353216"), std::string::npos);
		s.type("2\n");
		EXPECT_NE(s.read_through(asks).find("As integer: 1073741824"), std::string::npos);
		if (kind == Session::pipes)
			s.close_input();
		else
			s.type("\x04");
		s.read_to_end();
		EXPECT_EQ(s.wait(), 0);
	}
}

// Standard output a non-blocking pipe whose reader comes late, so that it
// fills: each report is written whole once the reader has made room, and
// nothing is lost.
TEST(Pipes, NonBlockingOutputIsWaitedFor)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no descriptor is non-blocking on Windows";
	if (program_under_test.node)
		GTEST_SKIP() << "Emscripten's poll cannot wait for a descriptor";
	// 6,000 numbers fill the pipe to the program, not beyond it, and their
	// reports, some 700 KB, ten times the pipe from it.
	std::string input;
	std::vector<Report> reports;
	for (int i = 0; i < 6000; i++) {
		input += "1\n";
		reports.push_back(one);
	}
	Session s(Session::pipes, "xterm-256color", false, nullptr, true);
	s.type(input);
	s.close_input();
	s.wait_until_output_is_full();
	EXPECT_EQ(s.read_to_end(), transcript(reports));
	EXPECT_EQ(s.wait(), 0);
	EXPECT_EQ(s.errors(), "");
}

// At a terminal someone waits at the prompt, wherever the output goes.
TEST(Flush, PromptReachesAFileBeforeTheProgramWaitsAtATerminal)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "watched through Linux's /proc";
	TemporaryFile file;
	Session t(Session::terminal_to_pipe, "xterm-256color", false, file.path);
	t.wait_until_reading();
	EXPECT_EQ(contents_of(file.path), prompt);
	t.type("1\n");
	t.wait_until_reading();
	EXPECT_EQ(contents_of(file.path), prompt + text_of(one) + prompt);
	t.type("\x04");
	EXPECT_EQ(t.wait(), 0);
	EXPECT_EQ(contents_of(file.path), transcript({one}));
}

// A pipe on the input that gives nothing yet, as from a slow program, and a
// terminal on the output: someone watches it, and sees the prompt at once,
// before any input comes.
TEST(Flush, PromptReachesATerminalWhileThePipeGivesNothing)
{
	Screen screen(24, 80);
	Session t(Session::pipe_to_terminal);
	Shown expected = screen_of(prompt);
	ASSERT_EQ(shown_on(screen, t, expected), expected);
	t.type("1\n");
	expected = screen_of(prompt + text_of(one) + prompt);
	ASSERT_EQ(shown_on(screen, t, expected), expected);
	t.close_input();
	screen.write(t.read_to_end());
	EXPECT_EQ(screen.shown(), screen_of(transcript({one})));
	EXPECT_EQ(t.wait(), 0);
}

} // namespace
} // namespace suite

// Usage: float_inspector_tests [gtest flags]
//            [--windows PROGRAM.exe | --node PROGRAM.js | COMMAND...]
// It tests the program that COMMAND starts: the program itself, or an
// emulator, its arguments and the program. With no command it tests the one
// built beside it; with --windows, the Windows build under Wine; with
// --node, the build for Node.js under node.
int main(int argc, char **argv)
{
	testing::InitGoogleTest(&argc, argv);
	std::signal(SIGPIPE, SIG_IGN); // a program that stops reading is a failed test, not a crash
	std::vector<std::string> words(argv + 1, argv + argc);
	if (words.empty())
		words = {FLOAT_INSPECTOR};
	if (words[0] == "--windows" || words[0] == "--node") {
		if (words.size() != 2) {
			std::fprintf(stderr,
			             "usage: %s [gtest flags]\n"
			             "           [--windows PROGRAM.exe | --node PROGRAM.js | "
			             "COMMAND...]\n",
			             argv[0]);
			return 2;
		}
		program_under_test.windows = words[0] == "--windows";
		program_under_test.node = words[0] == "--node";
		words[0] = program_under_test.windows ? "wine" : "node";
	}
	program_under_test.command = words;
	program_under_test.emulated = words.size() > 1;
	return RUN_ALL_TESTS();
}
