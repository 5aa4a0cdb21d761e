// SPDX-License-Identifier: MIT
// At a terminal: the clear before each report, where the terminal can take
// it and someone types; the screen each leaves, rendered by libvterm, and the
// scrollback under tmux.

#include "suite.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace suite
{
namespace
{

TEST(Terminal, ClearsBeforeEachReportAndEndsAtCtrlD)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no pseudo-terminal for the Windows build";
	Session t(Session::terminal);
	EXPECT_EQ(t.read_through(shown_prompt), shown_prompt);
	t.type("0.1\n");
	EXPECT_EQ(
	    t.read_through(shown_prompt),
	    "0.1\r\n" + clear +
	        "Number: 0.100000\r\nAs integer: 1036831949\r\nAs hexadecimal = 3DCCCCCD\r\n" +
	        shown_prompt);
	for (const std::string typed : {"junk", "n"}) {
		t.type(typed + "\n");
		EXPECT_EQ(t.read_through(shown_prompt),
		          typed + "\r\n" + clear +
		              "Number: 0.000000\r\nAs integer: 0\r\nAs hexadecimal = .......0\r\n" +
		              shown_prompt);
	}
	t.type("\x04");
	EXPECT_EQ(t.read_to_end(), "\r\n");
	EXPECT_EQ(t.wait(), 0);
}

// Ctrl-D sends a number typed without Enter; a second one ends the input
// for good, and the program ends after the number's report, as at a
// Ctrl-D on an empty line.
TEST(Terminal, EndsAtASecondCtrlDAfterANumberWithoutEnter)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no pseudo-terminal for the Windows build";
	Session t(Session::terminal);
	EXPECT_EQ(t.read_through(shown_prompt), shown_prompt);
	t.type("1.5\x04\x04");
	const std::string report =
	    "Number: 1.500000\r\nAs integer: 1069547520\r\nAs hexadecimal = 3FC00000\r\n";
	EXPECT_EQ(t.read_to_end(), "1.5" + clear + report + shown_prompt + "\r\n");
	EXPECT_EQ(t.wait(), 0);
}

struct TermCase {
	const char *name;
	const char *term; // null: unset
	bool clears;
};

std::ostream &operator<<(std::ostream &os, const TermCase &c)
{
	return os << c.name;
}

class TerminalNamed : public testing::TestWithParam<TermCase>
{
};

// Where the terminal cannot take the clear, or where nobody types at it
// (standard input a pipe or a file), not one escape byte is written.
TEST_P(TerminalNamed, ClearsOnlyForSomeoneTypingWhereItCanTakeIt)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no pseudo-terminal for the Windows build";
	const TermCase &c = GetParam();
	const std::string report = "Number: 1.000000\r\nAs integer: 1065353216\r\n"
	                           "As hexadecimal = 3F800000\r\n";
	Session t(Session::terminal, c.term);
	std::string shown = t.read_through(shown_prompt);
	t.type("1\n");
	shown += t.read_through(shown_prompt);
	t.type("\x04");
	shown += t.read_to_end();
	EXPECT_EQ(t.wait(), 0);
	EXPECT_EQ(shown, shown_prompt + "1\r\n" + (c.clears ? clear : "") + report + shown_prompt +
	                     "\r\n");

	for (Stdin in : {Stdin::pipe, Stdin::file}) {
		SCOPED_TRACE(in == Stdin::pipe ? "standard input a pipe" : "standard input a file");
		Outcome r = run_on_terminal("1\n", in, c.term);
		EXPECT_EQ(r.out, shown_prompt + report + shown_prompt + "\r\n");
		EXPECT_EQ(r.status, 0);
	}
}

const TermCase term_cases[] = {
    {"dumb", "dumb", false},    {"empty", "", false},
    {"unset", nullptr, false},  {"xterm_256color", "xterm-256color", true},
    {"screen", "screen", true}, {"linux", "linux", true},
};

INSTANTIATE_TEST_SUITE_P(Table, TerminalNamed, testing::ValuesIn(term_cases),
                         [](const testing::TestParamInfo<TermCase> &info) {
	                         return info.param.name;
                         });

TEST(Terminal, TypedAtATerminalIntoAPipeIsPlainText)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no pseudo-terminal for the Windows build";
	Session t(Session::terminal_to_pipe);
	EXPECT_EQ(t.read_through(prompt), prompt);
	t.type("1\n");
	EXPECT_EQ(t.read_through(prompt), text_of(one) + prompt);
	t.type("\x04");
	EXPECT_EQ(t.read_to_end(), "\n");
	EXPECT_EQ(t.wait(), 0);
	EXPECT_EQ(t.errors(), "");
}

// What the user sees in an 80 x 24 terminal: each report alone at the top,
// the earlier text and the earlier reports gone. Under Wine the Windows build
// gets a Wine console on the pseudo-terminal, and clears it through the
// console API.
TEST(Screen, ShowsEachReportAloneAtTheTop)
{
	const std::string earlier = "$ float-inspector"; // a line the terminal showed before
	struct Step {
		const char *name;
		const char *typed; // Enter as a terminal sends it, CR
		std::string shows;
	};
	const Step steps[] = {
	    {"the first prompt", "", earlier + "\n" + prompt},
	    {"1 and Enter", "1\r", text_of(one) + prompt},
	    {"2 3 and Enter", "2 3\r", text_of(three) + prompt},
	};
	Screen screen(24, 80); // the size of the pseudo-terminal
	screen.write(earlier + "\r\n");
	Session t(Session::terminal);
	for (const Step &step : steps) {
		SCOPED_TRACE(step.name);
		// Typed before Wine's console reads the keys itself, a line would
		// pass through the terminal's own line editing, its Enter an LF.
		if (program_under_test.windows && *step.typed)
			t.wait_for_no_echo();
		t.type(step.typed);
		Shown expected = screen_of(step.shows);
		ASSERT_EQ(shown_on(screen, t, expected), expected);
	}
	// Wine's console drops a typed Ctrl-Z: Ctrl-Z and Enter reach the
	// program as an empty line, and neither Ctrl-V before it nor xterm's or
	// Windows Terminal's escape sequence for the key gets one through. So
	// the Windows session is not ended by its input; it is killed as the
	// test ends, as when its window is closed.
	if (program_under_test.windows)
		return;
	t.type("\x04");
	screen.write(t.read_to_end());
	EXPECT_EQ(screen.shown(), screen_of(text_of(three) + prompt + "\n"));
	EXPECT_EQ(t.wait(), 0);
}

// With standard input a file or a pipe nobody types, and nothing is cleared:
// the screen keeps the earlier text and shows every report in order. Under
// Wine the Windows build gets a console for its output all the same.
TEST(Screen, KeepsEveryReportWhenTheInputIsAFileOrAPipe)
{
	const std::string earlier = "$ float-inspector < numbers.txt";
	for (Stdin in : {Stdin::file, Stdin::pipe}) {
		SCOPED_TRACE(in == Stdin::pipe ? "standard input a pipe" : "standard input a file");
		Screen screen(24, 80);
		screen.write(earlier + "\r\n");
		Outcome r = run_on_terminal("1\n2\n3\n", in);
		screen.write(r.out);
		EXPECT_EQ(screen.shown(),
		          screen_of(earlier + "\n" + transcript({one, two, three})));
		EXPECT_EQ(r.status, 0);
	}
}

// Text as an 80-column terminal shows it: each line longer than the screen
// is wide goes on at the start of the next.
std::string wrapped(const std::string &text)
{
	std::string shown;
	std::size_t column = 0;
	for (char c : text) {
		if (c != '\n' && column == 80) {
			shown += '\n';
			column = 0;
		}
		shown += c;
		column = c == '\n' ? 0 : column + 1;
	}
	return shown;
}

// A UTF-16 file on the input, and standard output and standard error the
// same terminal: the prompt comes first, and the message on its line after
// it, though the prompt was not flushed for a file on the input.
TEST(Screen, ShowsThePromptBeforeTheUtf16Message)
{
	const std::string message =
	    "float-inspector: standard input: the input is UTF-16; save it as UTF-8 or ANSI "
	    "instead (in Notepad: Save As, Encoding UTF-8; in PowerShell: Out-File -Encoding "
	    "ascii)\n";
	// "1.5" and a CR LF after the little-endian mark.
	Outcome r = run_on_terminal(std::string("\xFF\xFE"
	                                        "1\0.\0"
	                                        "5\0\r\0\n\0",
	                                        12),
	                            Stdin::file, "xterm-256color", true);
	Screen screen(24, 80);
	screen.write(r.out);
	EXPECT_EQ(screen.shown(), screen_of(wrapped(prompt + message)));
	EXPECT_EQ(r.status, 1);
}

// A tmux server of the test's own, with one window of 80 x 24.
class Tmux
{
      public:
	explicit Tmux(const std::string &command)
	{
		char folder[] = "/tmp/float-inspector-tmux-XXXXXX";
		if (!mkdtemp(folder))
			throw std::runtime_error("mkdtemp");
		folder_ = folder;
		run({"new-session", "-d", "-x", "80", "-y", "24", command});
	}
	~Tmux()
	{
		try {
			run({"kill-server"});
		} catch (const std::exception &) {
		}
		unlink((folder_ + "/socket").c_str());
		rmdir(folder_.c_str());
	}
	Tmux(const Tmux &) = delete;
	Tmux &operator=(const Tmux &) = delete;

	std::string run(std::vector<std::string> args)
	{
		args.insert(args.begin(), {"tmux", "-f", "/dev/null", "-S", folder_ + "/socket"});
		return output_of(args);
	}
	// The visible screen, or with `history` the scrollback above it too.
	std::string screen(bool history = false)
	{
		if (history)
			return run({"capture-pane", "-p", "-S", "-", "-E", "-"});
		return run({"capture-pane", "-p"});
	}
	// Waits until the visible screen holds `text`; returns the screen.
	std::string wait_for(const std::string &text)
	{
		for (int tries = 0; tries < 3000; tries++) {
			std::string shown = screen();
			if (shown.find(text) != shown.npos)
				return shown;
			usleep(20000);
		}
		throw std::runtime_error("tmux never showed \"" + text + "\"; it shows:\n" +
		                         screen());
	}

      private:
	std::string folder_;
};

// The clear is of the screen only: what the terminal held before the
// program started stays in its scrollback.
TEST(Screen, KeepsTheScrollbackOfTheTerminal)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "Windows clears the console's whole buffer, as cls does";
	std::string command = "seq 200; exec";
	for (const std::string &word : program_under_test.command)
		command += " '" + word + "'";
	Tmux tmux(command);
	tmux.wait_for("Enter your floatnumber (use . and NOT ,):"); // without its blank
	tmux.run({"send-keys", "1", "Enter"});
	std::string shown = tmux.wait_for("As hexadecimal = 3F800000");
	EXPECT_EQ(shown.substr(0, shown.find("\n\n")), "Number: 1.000000\nAs integer: 1065353216\n"
	                                               "As hexadecimal = 3F800000");
	std::string earlier;
	for (int i = 1; i <= 200; i++)
		earlier += std::to_string(i) + "\n";
	std::string history = tmux.screen(true);
	EXPECT_EQ(history.substr(0, earlier.size()), earlier);
}

} // namespace
} // namespace suite
